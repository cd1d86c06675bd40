// Vector-layer files: export and import of every object kind, pictures inline, and refused files.
#include "formats/native/vector_layer_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "formats/images/picture_failure.h"
#include "formats/native/native_test_util.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/png_write.h"
#include "image/test_fixture_path.h"
#include "support/base64.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"

namespace tavu {
namespace {

using native_test::TempPath;

// Searches from index 0 and returns the first vector layer, which the document goes on owning;
// null when it has none.
CMangaLayer* VectorLayerOf(CMangaEngine* doc) {
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
        if (doc->GetLayerAt(i)->IsVector()) return doc->GetLayerAt(i);
    return nullptr;
}

// The target document is 500 x 500, so the 2000 x 3000 checked below can only have come from the
// file. Neither size is that of a layer: the exporter writes whatever canvas size it is given.
TEST(VectorLayerFile, ObjectsRoundTripAndPicturesTravelInline) {
    auto doc = native_test::MakeRichDocument();
    CMangaLayer* layer = VectorLayerOf(doc.get());
    const std::string path = TempPath("layer.rvl");
    ASSERT_TRUE(ExportVectorLayerFile(2000, 3000, *layer, path));

    CMangaEngine target(nullptr, nullptr);
    target.NewDocument(500, 500, CMangaLayer::kKindVector);
    CMangaLayer* into = target.GetActiveLayer();
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ImportVectorLayerFile(into, path, nullptr, nullptr, &w, &h));
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 3000);
    // The loop below reads both lists by the same index, so a difference in count has to end the
    // test here.
    ASSERT_EQ(into->objects.Count(), layer->objects.Count());
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        const CMangaVector &a = *layer->objects.Get(i), &b = *into->objects.Get(i);
        // Pictures are compared apart from the other kinds because the round trip may change their
        // depth and extension.
        if (a.prop.kind == TMangaVectorProp::kImage) {
            // An 8-bit picture without source bytes comes back as a 32-bit PNG picture of black whose
            // alpha is the level.
            ASSERT_EQ(b.rasterDepth, 32);
            EXPECT_EQ(b.pictureExt, "png");
            // The level moves into the top byte and the colour bits stay zero: a level of 0x80
            // comes back as 0x80000000.
            EXPECT_EQ(b.tiles32.GetPixel(5, 5), uint32_t(a.tiles8.GetPixel(5, 5)) << 24);
            EXPECT_EQ(b.rect.x, a.rect.x);
        } else {
            native_test::ExpectSameObject(a, b, i);
        }
    }
    std::remove(path.c_str());
}

TEST(VectorLayerFile, SourceBytesAreKeptAndUnknownExtensionsRefused) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(100, 100, CMangaLayer::kKindVector);
    CMangaLayer* layer = doc.GetActiveLayer();
    CImage32 image;
    image.Resize(3, 2);
    // The six pixels run from 0x80ff0000 to 0x80ff0005, each different, so a shifted or swapped
    // pixel would show.
    for (int i = 0; i < 6; ++i) image.pixels[i] = 0x80ff0000u + uint32_t(i);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(image, true, &png, nullptr));
    CMangaVector* v = native_test::AddObject(layer);
    ASSERT_TRUE(v->SetImage32(image, TMangaVectorProp::kImage));
    // The capitals tell this extension from the "png" that a picture encoded on export comes back
    // with. Getting "PNG" back shows that the source's own name and bytes travelled.
    v->SetPictureData(png.data(), png.size(), "PNG");
    const std::string path = TempPath("source.rvl");
    ASSERT_TRUE(ExportVectorLayerFile(100, 100, *layer, path));
    CMangaEngine back(nullptr, nullptr);
    back.NewDocument(100, 100, CMangaLayer::kKindVector);
    ASSERT_TRUE(ImportVectorLayerFile(back.GetActiveLayer(), path, nullptr, nullptr));
    const CMangaVector* b = back.GetActiveLayer()->objects.Get(0);
    EXPECT_EQ(b->pictureData, png);
    EXPECT_EQ(b->pictureExt, "PNG");
    // Column 2 of row 1 in an image 3 wide is index 1 * 3 + 2 = 5, the last pixel.
    EXPECT_EQ(b->tiles32.GetPixel(2, 1), image.pixels[5]);

    // An extension that is not a picture's, or that names a path, leaves an empty object of kind 0.
    for (const char* ext : {"../../x", "exe", ""}) {
        TiXmlDocument xml;
        // The file is loaded afresh for each extension and only "ext" is changed. The picture data
        // stays valid, so the extension alone decides the outcome.
        ASSERT_TRUE(LoadXmlFile(&xml, path, kNativeXmlLimits));
        xml.FirstChildElement("VL")->FirstChildElement("S")->SetAttribute("ext", ext);
        CMangaEngine other(nullptr, nullptr);
        other.NewDocument(100, 100, CMangaLayer::kKindVector);
        // A refused picture does not fail the read: the result is true and the object still takes
        // its place in the layer.
        ASSERT_TRUE(ReadVectorLayerXml(other.GetActiveLayer(), xml, nullptr, nullptr));
        EXPECT_EQ(other.GetActiveLayer()->objects.Get(0)->prop.kind, 0) << ext;
    }
    std::remove(path.c_str());
}

// 1.8 KB holding three JPEGs that each declare 14616 x 15128 pixels: each is refused from its
// header, and the layer reads its three objects without their pictures.
TEST(VectorLayerFile, PicturesThatDeclareHugeSizesAreRefusedBeforeDecoding) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(100, 100, CMangaLayer::kKindVector);
    CMangaLayer* layer = doc.GetActiveLayer();
    // At four bytes a pixel, 14616 x 15128 comes to about 884 MB for each picture. The import must
    // still succeed, since a refused picture costs only its own object the raster.
    ASSERT_TRUE(ImportVectorLayerFile(layer, TestFixturePath("fuzz_seeds/vector_layer_file/three_huge_jpegs.rvl"), nullptr, nullptr));
    ASSERT_EQ(layer->objects.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const CMangaVector* v = layer->objects.Get(i);
        EXPECT_EQ(v->prop.kind, 0);
        EXPECT_TRUE(v->pictureData.empty());
    }
}

// One path serves several cases in turn, so their order matters: the empty export is read back
// first, then overwritten with a foreign root.
TEST(VectorLayerFile, EmptyLayersAndForeignRootsAndUnwritablePaths) {
    CMangaEngine doc(nullptr, nullptr);
    doc.NewDocument(10, 10, CMangaLayer::kKindVector);
    const std::string path = TempPath("empty.rvl");
    ASSERT_TRUE(ExportVectorLayerFile(10, 20, *doc.GetActiveLayer(), path));
    TiXmlDocument xml;
    ASSERT_TRUE(LoadXmlFile(&xml, path, kNativeXmlLimits));
    // The document is 10 high and the export was given 20, so this shows that the argument is what
    // gets written.
    EXPECT_EQ(GetXmlAttribute(xml.FirstChildElement("VL"), "h"), "20");
    EXPECT_TRUE(ImportVectorLayerFile(doc.GetActiveLayer(), path, nullptr, nullptr));
    EXPECT_EQ(doc.GetActiveLayer()->objects.Count(), 0);
    FILE* f = std::fopen(path.c_str(), "wb");
    // This is well-formed XML, so it parses and the import fails on the missing "VL". The "S"
    // inside would become an object if the root's name were not checked, which the count of 0
    // below rules out.
    std::fputs("<Layer><S type=\"rect\"/></Layer>", f);
    std::fclose(f);
    EXPECT_FALSE(ImportVectorLayerFile(doc.GetActiveLayer(), path, nullptr, nullptr));
    EXPECT_EQ(doc.GetActiveLayer()->objects.Count(), 0);
    // The reason goes to the message of the open that reads the file, and no further.
    EXPECT_EQ(TakePictureFailure(), "RVL: the file holds no vector layer");
    // The layer is empty, so no picture can fail to encode and the false result can only come from
    // the save.
    EXPECT_FALSE(ExportVectorLayerFile(10, 10, *doc.GetActiveLayer(), TempPath("no_such_folder/x.rvl")));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace tavu
