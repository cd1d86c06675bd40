// Small native documents whose layers, objects and thumbnails name far more memory than they hold,
// built here (hostile_documents_test_util.h), and valid large documents beside them. A hostile one
// is refused from its headers with the memory it needs, its reader's process growing by little
// more than the file; a child process reads each and reports how far its memory rose, since a
// reader that builds half the document before it gives up answers just like one that refuses at
// once. What fits the budget opens, each layer with its own tiles.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document/manga_engine.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/native/document_memory.h"
#include "formats/native/front_end_test_util.h"
#include "formats/native/hostile_documents_test_util.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "formats/native/vector_layer_file.h"
#include "image/language_test_util.h"
#include "image/picture_limits.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_memory_limit.h"
#include "support/base64.h"
#include "support/child_room_test_util.h"
#include "support/xml_load_file.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/text_balloon.h"

namespace tavu {
namespace {

using namespace hostile_documents;
using testtools::ScratchFolder;

// What a refused document may make its reader's process grow by: the file read, split and parsed,
// nowhere near what it names.
constexpr double kRefusalMb = 64;

bool LoadNative(const std::string& path, CMangaEngine* document) {
    return path.substr(path.size() - 4) == ".svk" ? LoadSvk(document, path, nullptr, nullptr)
                                                  : LoadSvl(document, path, nullptr, nullptr);
}

int64_t CountDocument(const TDocument& d) {
    TiXmlDocument xml;
    CPackerDecode chunks;
    if (!ParseXmlText(&xml, reinterpret_cast<const uint8_t*>(d.xml.data()), d.xml.size(), kNativeXmlLimits))
        return -1;
    chunks.LoadFromMemory(d.bin.data(), int64_t(d.bin.size()));
    return CountSvlDocumentBytes(xml, chunks);
}

// The picture budget of the tests for a while: 4 bytes for each of these pixels a document.
struct BudgetScope {
    explicit BudgetScope(int64_t pixels) : saved(GetPicturePixelBudget()) { SetPicturePixelBudget(pixels); }
    ~BudgetScope() { SetPicturePixelBudget(saved); }
    int64_t saved;
};

TEST(HostileDocuments, LayersThatAddUpBeyondTheBudgetAreRefusedFromTheirHeaders) {
    const std::string memory = "Not enough memory\n\n";
    struct Case {
        const char* name;
        TDocument document;
        size_t largestFile;
        // How the reason begins.
        std::string reason;
    };
    const Case cases[] = {
        {"ten_layers_one_chunk", TenLayersOnOneChunk(), 170000, memory},
        {"every_tile_a_tiny_stream", EveryTileATinyStream(), 1600000, memory},
        // More layers than a document holds: refused by its XML before anything is counted.
        {"3000_layers_one_chunk", ThreeThousandLayersOnOneChunk(), 300000,
         "XML: an element <Layers> with more than 256 children"},
        {"rows_in_one_zlib_chunk", RowsInOneZlibChunk(), 200000, memory},
        {"picture_objects_of_rows", PictureObjectsOfRows(), 200000, memory},
        {"misaligned_layers", MisalignedLayers(), 40000, memory},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        EXPECT_LT(Svk(c.document).size(), c.largestFile) << c.name;
        for (bool single : {true, false}) {
            const std::string path = WriteDocument(dir.Path(), c.name, c.document, single);
            ASSERT_FALSE(path.empty());
            const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
                CMangaEngine document(nullptr, nullptr);
                const bool loaded = LoadNative(path, &document);
                const std::string why = TakePictureFailure();
                return !loaded && document.GetLayerCount() == 0 && why.rfind(c.reason, 0) == 0 &&
                       (c.reason != memory || why.find(" MB\n\n") != std::string::npos);
            });
            ASSERT_TRUE(run.ran) << path;
            EXPECT_TRUE(run.result) << path;
            EXPECT_LT(run.peakGrowthMb, kRefusalMb) << path;
        }
    }
}

// The user sees "Open failed", the file, and the memory the document needs against what the
// program can still have, said in the interface language after the fixed memory message; no window
// is made. A reason some other read left is neither shown nor taken.
TEST(HostileDocuments, TheOpenSaysHowMuchMemoryTheDocumentNeeds) {
    ScratchFolder dir;
    const TDocument d = TenLayersOnOneChunk();
    const std::string path = WriteDocument(dir.Path(), "ten", d, true);
    platform::EnsureTestApp();
    const int64_t need = CountDocument(d);
    EXPECT_GT(need, int64_t(10) * 10000 * 65536);
    const std::pair<uint8_t, std::string> languages[] = {
        {0, "ドキュメントを開くには、プログラムがまだ使えるメモリ ("},
        {1, "Opening the document needs more than the program can still have ("},
    };
    for (const auto& [language, sentence] : languages) {
        const testing_util::CInterfaceLanguage shown(language);
        native_test::FakeMainWindow host;
        platform::ClearShownMessageBoxes();
        platform::PushScriptedMessageBoxAnswer(1);
        SetPictureFailure("another read's reason");
        platform::test::LimitAllocations(kChildTestRoom);
        EXPECT_FALSE(OpenDocument(&host, path, true));
        platform::test::LimitAllocations(0);
        EXPECT_TRUE(host.windows.empty());
        ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
        const std::string text = SjisToUtf8(platform::ShownMessageBoxes()[0].text);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("Not enough memory\n\n" + std::to_string(need / 1024 / 1024) + " MB\n\n" + sentence),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("another read's reason"), std::string::npos);
        EXPECT_EQ(TakePictureFailure(), "another read's reason");
    }
}

// A page of 8000 x 8000 pixels with every tile real opens whole, within what its count said.
TEST(HostileDocuments, ALargeDocumentThatFitsOpensWhole) {
    ScratchFolder dir;
    const int32_t tiles = 63 * 63;
    const TDocument d = SharedChunkDocument(8000, 1, 8000, 8000, TileRecords(tiles, 63, RealTile32(), 0));
    const std::string path = WriteDocument(dir.Path(), "page", d, true);
    CMangaEngine document(nullptr, nullptr);
    ASSERT_TRUE(LoadSvk(&document, path, nullptr, nullptr));
    ASSERT_EQ(document.GetLayerCount(), 1);
    const CMangaLayer* layer = document.GetLayerAt(0);
    EXPECT_EQ(layer->tiles32.CountTiles(), tiles);
    EXPECT_EQ(layer->tiles32.GetPixel(7999, 7999), layer->tiles32.GetPixel(63, 63));
    EXPECT_EQ(layer->tiles32.GetPixel(5 * 128 + 1, 9 * 128), layer->tiles32.GetPixel(1, 0));
    EXPECT_EQ(layer->tiles32.GetPixel(1, 0) >> 24, 0xffu);
    // The count holds the layer and its reduced levels, with little to spare; the document's copy
    // of the active layer is made only when it is first drawn on, after the open.
    EXPECT_EQ(document.ActiveCopyTiles(), 0);
    const int64_t made = layer->GetMemoryUsage();
    EXPECT_EQ(document.ActiveCopy32().CountTiles(), tiles);
    const int64_t counted = CountDocument(d);
    EXPECT_GE(counted, made);
    EXPECT_LT(counted, made * 5 / 4);
    EXPECT_LT(counted, DocumentMemoryLimit());
}

// The same page, where the program may have less memory than it needs: refused at once, naming
// what the program can still have.
TEST(HostileDocuments, WhatTheProgramCanHaveBoundsADocumentTheBudgetAllows) {
    ScratchFolder dir;
    const TDocument d = SharedChunkDocument(8000, 1, 8000, 8000, TileRecords(63 * 63, 63, RealTile32(), 0));
    const std::string path = WriteDocument(dir.Path(), "page", d, false);
    const testing_util::CInterfaceLanguage english(1);
    const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
        if (!platform::test::LimitAddressSpace(int64_t(160) << 20)) return false;
        CMangaEngine document(nullptr, nullptr);
        const bool loaded = LoadNative(path, &document);
        const std::string why = TakePictureFailure();
        return !loaded && why.find("more than the program can still have (") != std::string::npos;
    });
    ASSERT_TRUE(run.ran);
    EXPECT_TRUE(run.result);
    EXPECT_LT(run.peakGrowthMb, kRefusalMb);
}

// Layers that name one chunk each get its tiles, and each counts them.
TEST(HostileDocuments, ASharedChunkCountsOnceForEveryLayerThatNamesIt) {
    const Bytes stream = TileRecords(64, 8, RealTile32(), 0);
    const int64_t one = CountDocument(SharedChunkDocument(1024, 1, 1024, 1024, stream));
    const int64_t two = CountDocument(SharedChunkDocument(1024, 2, 1024, 1024, stream));
    const int64_t three = CountDocument(SharedChunkDocument(1024, 3, 1024, 1024, stream));
    EXPECT_EQ(three - two, two - one);
    EXPECT_GT(two - one, 64 * 65536);
    ScratchFolder dir;
    const std::string path = WriteDocument(dir.Path(), "three", SharedChunkDocument(1024, 3, 1024, 1024, stream), true);
    CMangaEngine document(nullptr, nullptr);
    ASSERT_TRUE(LoadSvk(&document, path, nullptr, nullptr));
    ASSERT_EQ(document.GetLayerCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(document.GetLayerAt(i)->tiles32.CountTiles(), 64) << i;
    EXPECT_NE(document.GetLayerAt(0)->tiles32.GetTile(0, 0), document.GetLayerAt(1)->tiles32.GetTile(0, 0));
}

// As many layers as a document holds are counted and read, each with its tiles; a file of more
// layers than any the program writes is refused before it is parsed.
TEST(HostileDocuments, LayersBeyondWhatADocumentHoldsRefuseTheFile) {
    const Bytes stream = TileRecords(1, 1, RealTile32(), 0);
    ScratchFolder dir;
    const std::string path =
        WriteDocument(dir.Path(), "full", SharedChunkDocument(128, 256, 128, 128, stream), false);
    CMangaEngine document(nullptr, nullptr);
    ASSERT_TRUE(LoadSvl(&document, path, nullptr, nullptr));
    EXPECT_EQ(document.GetLayerCount(), CMangaEngine::kMaxLayers);
    EXPECT_EQ(document.GetLayerAt(255)->tiles32.CountTiles(), 1);
    const std::string many =
        WriteDocument(dir.Path(), "many", SharedChunkDocument(128, 3000, 128, 128, stream), false);
    CMangaEngine refused(nullptr, nullptr);
    TakePictureFailure();
    EXPECT_FALSE(LoadSvl(&refused, many, nullptr, nullptr));
    EXPECT_EQ(refused.GetLayerCount(), 0);
    EXPECT_EQ(TakePictureFailure(), "XML: an element <Layers> with more than 256 children");
}

// The open dialog's preview reads only the thumbnail; a thumbnail chunk that claims far more than
// its picture is not inflated.
TEST(HostileDocuments, ThePreviewDoesNotInflateAThumbnailLargerThanItsPicture) {
    const TDocument d = ThumbnailBomb();
    EXPECT_LT(d.bin.size(), 1000000u);
    CPackerDecode chunks;
    chunks.LoadFromMemory(d.bin.data(), int64_t(d.bin.size()));
    TPackChunkHeader header;
    ASSERT_TRUE(chunks.LocateChunk("thumb", &header));
    ASSERT_EQ(header.uncompressedSize, 100u << 20);
    ScratchFolder dir;
    for (bool single : {true, false}) {
        const std::string path = WriteDocument(dir.Path(), "thumb", d, single);
        const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
            CImage32 image;
            int32_t w = 0, h = 0;
            const bool read = single ? LoadSvkThumbnail(&image, path, &w, &h) : LoadSvlThumbnail(&image, path, &w, &h);
            return !read && w == 100 && h == 100;
        });
        ASSERT_TRUE(run.ran) << path;
        EXPECT_TRUE(run.result) << path;
        EXPECT_LT(run.peakGrowthMb, kRefusalMb) << path;
    }
}

// A grey PNG of side x side pixels, as the bytes of its file.
std::string GreyPngBase64(int32_t side, const std::string& folder) {
    CImageTile8 grey;
    grey.Resize(side, side);
    for (int32_t y = 0; y < side; y += 3) grey.SetPixel(y, y, 200);
    const std::string path = folder + "/grey.png";
    Bytes bytes;
    if (!SavePngTiles8(path, grey, nullptr) || !testtools::ReadWholeFile(path, &bytes)) return {};
    return EncodeBase64(bytes.data(), int64_t(bytes.size()));
}

// Texts laid out and pictures decoded on reading a vector-layer file share what a document may
// take: those that would take more are passed over, the others are read.
TEST(HostileDocuments, TextsAndPicturesOfAVectorLayerFileStayWithinTheBudget) {
    platform::EnsureTestApp();
    // Each text of the file lays out five lines like this one: more than the document below may
    // give all its texts together.
    CTextBalloon line;
    line.SetFont("IPAGothic", 128);
    line.unitPixel = true;
    line.cs = 512;
    line.AddLine("WWWWWWWWWWWWWWWWWWWW");
    CImage32 laidOut;
    ASSERT_TRUE(line.Render32(laidOut, 600, true));
    EXPECT_GT(int64_t(laidOut.width) * laidOut.height * 5, (int64_t(1) << 24) * 4 / 20);
    BudgetScope budget(int64_t(1) << 24);
    ScratchFolder dir;
    const std::string png = GreyPngBase64(1024, dir.Path());
    ASSERT_FALSE(png.empty());
    std::string pictures;
    for (int i = 0; i < 20; ++i) pictures += "<S type=\"img\" ext=\"png\" data=\"" + png + "\"/>";
    const std::string files[] = {
        LargeTextsLayerFile(50),
        "<?xml version=\"1.0\"?>\n<VL w=\"100\" h=\"100\">" + pictures + "</VL>",
    };
    for (const std::string& file : files) {
        TiXmlDocument xml;
        ASSERT_TRUE(
            ParseXmlText(&xml, reinterpret_cast<const uint8_t*>(file.data()), file.size(), kNativeXmlLimits));
        CMangaEngine document(nullptr, nullptr);
        document.NewDocument(100, 100, CMangaLayer::kKindVector);
        CMangaLayer* layer = document.GetActiveLayer();
        ASSERT_TRUE(ReadVectorLayerXml(layer, xml, nullptr, nullptr));
        ASSERT_GT(layer->objects.Count(), 0);
        int32_t rasters = 0;
        for (int32_t i = 0; i < layer->objects.Count(); ++i) {
            const CMangaVector* v = layer->objects.Get(i);
            rasters += v->tiles32.HasTiles() || v->tiles8.HasTiles() || v->tiles1.HasTiles();
        }
        EXPECT_LT(rasters, layer->objects.Count());
        EXPECT_LE(layer->GetMemoryUsage(), DocumentMemoryLimit());
        if (file == files[1]) {
            EXPECT_GT(rasters, 0);
        }
    }
}

}  // namespace
}  // namespace tavu
