// The two-file document: a round trip of every layer and object kind, the XML part's layout, and
// damaged or missing parts.
#include "formats/native/svl_document.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "formats/native/native_test_util.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/pack_chunk.h"
#include "image/file_read.h"
#include "platform/services_message_box.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"

namespace tavu {
namespace {

using native_test::TempPath;

// Binary mode, so the bytes reach the disk as given; earlier content is replaced.
void WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Saves the same document twice: the first save fills in what a new document lacks, the second
// shows which of those values stay and which move on.
TEST(SvlDocument, EveryLayerAndObjectKindRoundTrips) {
    auto doc = native_test::MakeRichDocument();
    const std::string path = TempPath("rich.svl");
    ASSERT_TRUE(SaveSvl(doc.get(), path, nullptr));
    EXPECT_EQ(doc->rev, 1);
    const int32_t created = doc->createTime;
    EXPECT_NE(created, 0);
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(LoadSvl(&back, path, nullptr, nullptr));
    native_test::ExpectSameDocument(*doc, back);
    // A second save keeps the creation time and counts the revision on.
    ASSERT_TRUE(SaveSvl(doc.get(), path, nullptr));
    EXPECT_EQ(doc->rev, 2);
    EXPECT_EQ(doc->createTime, created);

    int32_t w = 0, h = 0;
    CImage32 thumb;
    ASSERT_TRUE(LoadSvlThumbnail(&thumb, path, &w, &h));
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    EXPECT_EQ(thumb.width, 256);
    // The longer side becomes 256 and the other follows, rounded down: 500 * 256 / 700 = 182.86,
    // so 182.
    EXPECT_EQ(thumb.height, 182);
    std::remove(path.c_str());
    std::remove(SvlBinaryPath(path).c_str());
}

// Four layers are added, so the indices below are 0 for 32-bit, 1 for vector, 2 for 8-bit and 3
// for 32-bit again. The XML part is parsed on its own here, without LoadSvl, to see what was
// really written.
TEST(SvlDocument, XmlPartNamesChunksAndWritesItsAttributesInOrder) {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->InitCanvas(1000, 500);
    int32_t index;
    doc->AddLayer32(&index);
    doc->AddVectorLayer(&index);
    doc->AddLayer8(&index);
    // A value with no name in the XML part: it comes out below as an empty halftoneType, while
    // halftoneLine is still written.
    doc->GetLayerAt(2)->prop.halftoneType = 7;
    doc->AddLayer32(&index);
    const std::string path = TempPath("layout.svl");
    ASSERT_TRUE(SaveSvl(doc.get(), path, nullptr));
    TiXmlDocument xml;
    ASSERT_TRUE(LoadXmlFile(&xml, path, kNativeXmlLimits));
    const TiXmlElement* root = xml.FirstChildElement("Sorvel");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GetXmlAttribute(root->FirstChildElement("Thumb"), "width"), "256");
    EXPECT_EQ(GetXmlAttribute(root->FirstChildElement("Thumb"), "height"), "128");
    const TiXmlElement* layers = root->FirstChildElement("Layers");
    // The layer added last is the active one.
    EXPECT_EQ(GetXmlAttribute(layers, "active"), "3");
    const TiXmlElement* vector = GetXmlChild(layers, "Layer", 1);
    EXPECT_EQ(GetXmlAttribute(vector, "bin"), "layer1img");
    EXPECT_EQ(GetXmlAttribute(vector, "type"), "vector");
    const TiXmlElement* l8 = GetXmlChild(layers, "Layer", 2);
    EXPECT_EQ(GetXmlAttribute(l8, "halftoneType"), "");
    EXPECT_NE(GetXmlAttribute(l8, "halftoneLine"), "");
    EXPECT_EQ(GetXmlAttribute(l8, "color"), "FF000000");
    // type is the last attribute.
    const TiXmlAttribute* last = l8->FirstAttribute();
    while (last->Next()) last = last->Next();
    EXPECT_STREQ(last->Name(), "type");

    CPackerDecode chunks;
    ASSERT_TRUE(chunks.Load(SvlBinaryPath(path)));
    TPackChunkHeader header;
    std::vector<uint8_t> data;
    ASSERT_TRUE(chunks.FindChunk("layer3img", &header, &data));
    // Nothing was drawn on this layer, yet it has a chunk with 4 bytes of data. chunkSize is 132
    // larger than that, so it must not be taken for the data's length.
    EXPECT_EQ(data.size(), 4u);
    EXPECT_EQ(header.chunkSize, 136u);
    // The XML part names layer1img for the vector layer all the same, so a reader has to accept a
    // name without a chunk.
    EXPECT_FALSE(chunks.FindChunk("layer1img", &header, &data));
    std::remove(path.c_str());
    std::remove(SvlBinaryPath(path).c_str());
}

// One file gathers many kinds of bad value. The load must still succeed, with a fallback for each
// bad value and without the layers that cannot be made.
TEST(SvlDocument, DamagedXmlValuesAreReadAsAbsent) {
    const std::string path = TempPath("damaged.svl");
    // The binary part has to exist, or the load would stop before it looked at the XML values.
    CPackerEncode enc;
    ASSERT_TRUE(enc.Open(SvlBinaryPath(path)));
    enc.WriteChunk("x", 1, "thumb", kChunkStored);
    ASSERT_TRUE(enc.Close());
    WriteText(path,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<Sorvel width=\"abc\" height=\"99999999\" dpi=\"x\" layerCount=\"q\">\n"
              "<CreateTime time=\"zz\"/><UpdateTime rev=\"1e9\"/>\n"
              "<Snaps><Snap type=\"vanish\" name=\"v\"><point x=\"1\" y=\"2\"/><point x=\"a\"/><point/><point/>"
              "<point/><point/></Snap><Snap type=\"odd\" name=\"o\"/><Snap type=\"radial\"/></Snaps>\n"
              "<Layers active=\"zz\">\n"
              "<Layer width=\"0\" height=\"10\" type=\"32bpp\"/>\n"
              "<Layer width=\"-5\" height=\"10\" type=\"32bpp\"/>\n"
              "<Layer width=\"400000\" height=\"10\" type=\"32bpp\"/>\n"
              "<Layer width=\"100\" height=\"100\" type=\"unknown\"/>\n"
              "<Layer width=\"100\" height=\"100\" type=\"8bpp\" halftoneType=\"circle\" halftoneLine=\"3\" "
              "alpha=\"x\" ofsx=\"5\" bin=\"missing\"/>\n"
              "<Layer width=\"100\" height=\"100\" type=\"vector\" vectorCount=\"no\"><S type=\"rect\" x=\"q\" "
              "alpha=\"300\"/><S/><S type=\"text\" cs=\"nan\"/></Layer>\n"
              "</Layers></Sorvel>\n");
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(LoadSvl(&doc, path, nullptr, nullptr));
    // "abc" is no number and gives the smallest width, 1, while 99999999 is a number and is cut to
    // the largest height, 32760.
    EXPECT_EQ(doc.width, 1);
    EXPECT_EQ(doc.height, 32760);
    EXPECT_EQ(doc.GetDpi(), 600);
    ASSERT_EQ(doc.snaps.size(), 3u);
    // The snap lists six points; those after the fourth are dropped.
    EXPECT_EQ(doc.snaps[0].pointCount, 4);
    EXPECT_DOUBLE_EQ(doc.snaps[0].points[0].y, 2);
    // An unknown type does not drop the guide: it becomes a parallel one and keeps its name.
    EXPECT_EQ(doc.snaps[1].kind, CSnapData::kParallel);
    EXPECT_EQ(doc.snaps[1].name, "o");
    // Four of the six elements are passed over: width 0, width -5, width 400000 (above
    // kMaxLayerSide, 3 * 32760 = 98280) and the unknown type.
    ASSERT_EQ(doc.GetLayerCount(), 2);
    const CMangaLayer* l8 = doc.GetLayerAt(0);
    EXPECT_EQ(l8->kind, CMangaLayer::kKind8);
    EXPECT_EQ(l8->prop.alpha, 255);
    // The 3 in the file does not survive; the layer holds 5.
    EXPECT_EQ(l8->prop.halftoneLine, 5);
    EXPECT_EQ(l8->prop.halftoneType, 1);
    const CMangaLayer* lv = doc.GetLayerAt(1);
    ASSERT_EQ(lv->objects.Count(), 3);
    // An object's alpha keeps the low 8 bits: 300 - 256 = 44. The layer's alpha above, not a
    // number at all, became 255 instead.
    EXPECT_EQ(lv->objects.Get(0)->prop.alpha, 44);
    EXPECT_EQ(lv->objects.Get(1)->prop.kind, TMangaVectorProp::kStroke);
    // Neither count is taken from the file, where both are words: they follow what was read, 3
    // objects here and 2 layers below.
    EXPECT_EQ(lv->vectorCount, 3);
    EXPECT_EQ(doc.layerCount, 2);
    EXPECT_EQ(doc.GetActiveLayerIndex(), 0);
    std::remove(path.c_str());
    std::remove(SvlBinaryPath(path).c_str());
}

TEST(SvlDocument, MissingOrBrokenPartsFailWithoutTouchingTheDocument) {
    const std::string path = TempPath("broken.svl");
    WriteText(path, "<Sorvel width=\"10\" height=\"10\"/>");
    std::remove(SvlBinaryPath(path).c_str());
    platform::ClearShownMessageBoxes();
    // Queued before the load, so that the message box it shows finds its answer waiting.
    platform::PushScriptedMessageBoxAnswer(1);
    CMangaEngine doc(nullptr, nullptr);
    EXPECT_FALSE(LoadSvl(&doc, path, nullptr, nullptr));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "BINARY part not found! \n\n" + SvlBinaryPath(path));
    // The binary part exists from here on, so no message is due. The same bytes serve the <Other/>
    // load below, which succeeds, so the refusal here comes from the unclosed XML.
    WriteText(SvlBinaryPath(path), "garbage");
    WriteText(path, "<Sorvel width=\"10\"");
    EXPECT_FALSE(LoadSvl(&doc, path, nullptr, nullptr));
    EXPECT_EQ(doc.GetLayerCount(), 0);
    // Another root: an empty 32-bit layer.
    WriteText(path, "<Other/>");
    EXPECT_TRUE(LoadSvl(&doc, path, nullptr, nullptr));
    EXPECT_EQ(doc.GetLayerCount(), 1);
    // A thumbnail chunk shorter than its size says is refused.
    WriteText(path, "<Sorvel width=\"10\" height=\"20\"><Thumb width=\"100\" height=\"100\" bin=\"thumb\"/></Sorvel>");
    CPackerEncode enc;
    ASSERT_TRUE(enc.Open(SvlBinaryPath(path)));
    // Four bytes for 100 x 100 pixels, which would take 10000 even at one byte each.
    enc.WriteChunk("abcd", 4, "thumb", kChunkStored);
    ASSERT_TRUE(enc.Close());
    CImage32 thumb;
    int32_t w = 0, h = 0;
    EXPECT_FALSE(LoadSvlThumbnail(&thumb, path, &w, &h));
    // Both started at 0, so the canvas size was set although the call failed.
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 20);
    std::remove(path.c_str());
    std::remove(SvlBinaryPath(path).c_str());
}

}  // namespace
}  // namespace tavu
