/*
 * Saves small documents as PSD files, parses the bytes again and compares header, resources, layer
 * records, channel values and merged image with numbers worked out by hand. The fixture carries
 * the flow: a test builds or changes a document, Save writes it into the scratch folder and
 * returns the parsed file, and the test checks that result. One test also loads the file with
 * LoadPsdLayered to follow names both ways. The failure test calls SavePsdFile directly, because
 * Save expects success, and it lowers process-wide limits that it puts back before it ends.
 */
#include "formats/images/psd_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_messages.h"
#include "formats/images/psd_test_util.h"
#include "image/image32.h"
#include "image/thumbnail_jpeg.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using psd_test::Bytes;
using psd_test::ParsedPsd;
using testing_util::AddLayer;
using testing_util::MakeDocument;

class PsdWriterTest : public ::testing::Test {
protected:
    // Only joins strings, so a name with folders in it gives a path whose folders need not exist;
    // the failure test relies on that.
    std::string Path(const std::string& name) const { return dir_.Path() + "/" + name; }
    // Writes to the same out.psd on each call, so a second Save in a test replaces the first file
    // and only the returned ParsedPsd keeps the earlier result.
    ParsedPsd Save(CMangaEngine* doc, const TPsdSaveOptions& options = {}, const CImage32* thumb = nullptr,
                   TPsdThumbnailEncoder encoder = nullptr) {
        const std::string path = Path("out.psd");
        // Starts as a failure value, so the kNone check below passes only if the writer really
        // sets the error on success.
        EPsdError error = EPsdError::kDamaged;
        EXPECT_TRUE(SavePsdFile(path, doc, options, thumb, encoder, nullptr, &error));
        EXPECT_EQ(error, EPsdError::kNone);
        return psd_test::ParsePsd(psd_test::ReadBytes(path));
    }
    // Lives as long as the fixture object, so a test can still open out.psd after Save has
    // returned.
    testtools::ScratchFolder dir_;
};

// The result points into p.resources and is null when the id is absent. Assigning a new Save
// result to p invalidates it, so callers look the resource up again after each save.
const psd_test::ParsedResource* FindResource(const ParsedPsd& p, uint16_t id) {
    for (const auto& r : p.resources)
        if (r.id == id) return &r;
    return nullptr;
}

// A single layer is written flat only when the flat form loses nothing: opaque 32-bit pixels, an
// 8-bit layer or a 1-bit layer, each in its place. One transparent pixel, an offset or vector
// content forces a layer record and RGB with transparency.
TEST_F(PsdWriterTest, FileKindFollowsTheOnlyLayer) {
    struct Case {
        const char* what;
        uint8_t kind;
        std::function<void(CMangaEngine*)> change;
        uint16_t channels, depth, mode;
        // Layer records expected in the file; 0 means a flat image with an empty layer section.
        int16_t records;
    };
    const Case cases[] = {
        {"opaque 32-bit layer", CMangaLayer::kKind32, [](CMangaEngine* d) { d->GetActiveLayer()->tiles32.Fill(0xFF336699u); },
         4, 8, kPsdModeRgb, 0},
        {"one transparent pixel", CMangaLayer::kKind32,
         [](CMangaEngine* d) {
             d->GetActiveLayer()->tiles32.Fill(0xFF336699u);
             d->GetActiveLayer()->tiles32.SetPixel(3, 4, 0x80336699u);
         },
         4, 8, kPsdModeRgb, 1},
        {"8-bit layer of any colour", CMangaLayer::kKind8, [](CMangaEngine* d) { d->GetActiveLayer()->prop.color = 0xFFFF0000u; },
         1, 8, kPsdModeGrey, 0},
        {"1-bit layer", CMangaLayer::kKind1, [](CMangaEngine*) {}, 1, 1, kPsdModeBitmap, 0},
        {"layer moved", CMangaLayer::kKind8, [](CMangaEngine* d) { d->GetActiveLayer()->prop.ofsx = 5; }, 4, 8,
         kPsdModeRgb, 1},
        {"vector layer", 3, [](CMangaEngine*) {}, 4, 8, kPsdModeRgb, 1},
    };
    for (const Case& c : cases) {
        auto doc = MakeDocument(20, 10, c.kind == 3 ? CMangaLayer::kKind32 : c.kind);
        if (c.kind == 3) {
            // The vector case starts from a 32-bit document and swaps its layer, so that the
            // vector layer is the only one when the file kind is chosen.
            doc->DeleteLayer(0);
            AddLayer(doc.get(), 3);
        }
        c.change(doc.get());
        const ParsedPsd p = Save(doc.get());
        EXPECT_EQ(p.header.channels, c.channels) << c.what;
        EXPECT_EQ(p.header.depth, c.depth) << c.what;
        EXPECT_EQ(p.header.mode, c.mode) << c.what;
        EXPECT_EQ(p.header.width, 20) << c.what;
        EXPECT_EQ(p.header.height, 10) << c.what;
        EXPECT_EQ(p.layerCount, -c.records) << c.what << " (negative: the merged image has transparency)";
        // Both directions are checked: a flat file must have no layer section, and a layered one
        // must not have an empty one.
        EXPECT_EQ(p.layerSectionLength == 0, c.records == 0) << c.what;
    }
}

TEST_F(PsdWriterTest, FlatPlanesHoldTheLayerAsOtherProgramsRead) {
    auto rgb = MakeDocument(9, 2, CMangaLayer::kKind32);
    rgb->GetActiveLayer()->tiles32.Fill(0xFF102030u);
    ParsedPsd p = Save(rgb.get());
    ASSERT_EQ(p.planes.size(), 4u);
    // Planes come one channel after another, red first, each 9 x 2 = 18 bytes; the fill 0xFF102030
    // therefore gives 0x10, 0x20, 0x30 and 0xFF.
    EXPECT_EQ(p.planes[0], Bytes(18, 0x10));
    EXPECT_EQ(p.planes[2], Bytes(18, 0x30));
    EXPECT_EQ(p.planes[3], Bytes(18, 0xFF));

    auto grey = MakeDocument(3, 1, CMangaLayer::kKind8);
    grey->GetActiveLayer()->tiles8.SetPixel(1, 0, 200);
    p = Save(grey.get());
    // Pixels without ink are 0 and come out white as 255; the ink of 200 gives 255 - 200 = 55.
    EXPECT_EQ(p.planes[0], (Bytes{255, 55, 255})) << "grey is 255 - ink";

    // 10 pixels make two bytes per row, leftmost pixel in the high bit.
    auto bits = MakeDocument(10, 1, CMangaLayer::kKind1);
    bits->GetActiveLayer()->tiles1.SetPixel(0, 0, 1);
    bits->GetActiveLayer()->tiles1.SetPixel(9, 0, 1);
    p = Save(bits.get());
    // Set bits are ink. Pixel 0 is the top bit of the first byte, 0x80; pixel 9 is the second bit
    // of the second byte, 0x40, and the six bits after it are padding.
    EXPECT_EQ(p.planes[0], (Bytes{0x80, 0x40}));
}

TEST_F(PsdWriterTest, ResourcesCarryResolutionTargetLayerAndThumbnail) {
    auto doc = MakeDocument(30, 20, CMangaLayer::kKind32);
    AddLayer(doc.get(), CMangaLayer::kKind32);
    AddLayer(doc.get(), CMangaLayer::kKind32);
    AddLayer(doc.get(), CMangaLayer::kKind32);
    doc->SetActiveLayer(2);
    doc->SetDpi(600);
    ParsedPsd p = Save(doc.get());
    ASSERT_EQ(p.resources.size(), 2u) << "no thumbnail without an image";
    EXPECT_EQ(p.resources[0].id, 1005);
    EXPECT_EQ(p.resources[0].name, "Resolution");
    // A name is stored behind a length byte and padded to an even size: 1 + 10 is odd and takes
    // one byte, while 1 + 11 for TargetLayer takes none.
    EXPECT_EQ(p.resources[0].namePadding, 1u);
    Bytes resolution;
    // The same eight bytes stand once for each direction: the dpi in 16.16 fixed point, so 600
    // becomes 600 x 65536, then two 16-bit fields.
    for (int i = 0; i < 2; ++i) {
        psd_test::Put32(&resolution, 600u << 16);
        psd_test::Put16(&resolution, 1);
        psd_test::Put16(&resolution, 2);
    }
    EXPECT_EQ(p.resources[0].data, resolution);
    EXPECT_EQ(p.resources[1].id, 1024);
    EXPECT_EQ(p.resources[1].name, "TargetLayer");
    EXPECT_EQ(p.resources[1].namePadding, 0u);
    // The index of the active layer as a big-endian 16-bit number, counted from 0 as in
    // SetActiveLayer.
    EXPECT_EQ(p.resources[1].data, (Bytes{0, 2}));

    CImage32 thumb(5, 3);
    thumb.Fill(0xFF0000FFu);
    p = Save(doc.get(), {}, &thumb);
    const auto* raw = FindResource(p, 1036);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->name, "Thumbnail");
    // A 28-byte header comes before the pixels. Five pixels of three bytes make 15, padded to 16,
    // so three rows take 48 bytes and the block 76.
    ASSERT_EQ(raw->data.size(), 28u + 16u * 3u) << "rows of 15 bytes padded to 16";
    EXPECT_EQ(LoadBe32(raw->data.data()), 0u);
    EXPECT_EQ(LoadBe32(raw->data.data() + 12), 16u);
    EXPECT_EQ(raw->data[28], 0xFF) << "blue first";

    p = Save(doc.get(), {}, &thumb, EncodeThumbnailJpeg);
    const auto* jpeg = FindResource(p, 1036);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(LoadBe32(jpeg->data.data()), 1u);
    // The field at offset 20 holds the size of the encoded data, which must be exactly what
    // follows the 28-byte header.
    EXPECT_EQ(LoadBe32(jpeg->data.data() + 20), jpeg->data.size() - 28);
    EXPECT_EQ(jpeg->data[28], 0xFF);
    EXPECT_EQ(jpeg->data[29], 0xD8) << "a JPEG stream";

    // A thumbnail that cannot be encoded is left out rather than written without data.
    p = Save(doc.get(), {}, &thumb, [](const CImage32&, uint8_t**, int32_t*) { return false; });
    EXPECT_EQ(FindResource(p, 1036), nullptr);
}

// Two layers cover opposite cases: one with content, a known mode and protected transparency, and
// one that is empty, hidden, clipped and moved, with a mode that falls back to normal.
TEST_F(PsdWriterTest, LayerRecordsCarryWhatPsdHolds) {
    auto doc = MakeDocument(40, 30, CMangaLayer::kKind32);
    CMangaLayer* base = doc->GetActiveLayer();
    base->tiles32.SetPixel(5, 6, 0xFF112233u);
    base->tiles32.SetPixel(7, 9, 0x80445566u);
    base->prop.name = "abc";
    base->prop.mode = 1;  // multiply
    base->prop.alpha = 100;
    base->prop.protectAlpha = true;
    CMangaLayer* hidden = AddLayer(doc.get(), CMangaLayer::kKind32);
    hidden->prop.visible = false;
    hidden->prop.clipping = true;
    hidden->prop.ofsx = -3;
    hidden->prop.ofsy = 4;
    hidden->prop.mode = 3;  // inverse: PSD has no equal of it
    const ParsedPsd p = Save(doc.get());
    ASSERT_EQ(p.layerCount, -2);
    const auto& a = p.layers[0];
    // The record's box is cut to the content, with right and bottom exclusive: pixels (5, 6) and
    // (7, 9) give columns 5 to 8 and rows 6 to 10, an area of 3 x 4.
    EXPECT_EQ(a.top, 6);
    EXPECT_EQ(a.left, 5);
    EXPECT_EQ(a.bottom, 10);
    EXPECT_EQ(a.right, 8);
    EXPECT_EQ(a.blendKey, "mul ");
    EXPECT_EQ(p.layers[1].blendKey, "norm");
    EXPECT_EQ(a.opacity, 100);
    EXPECT_EQ(a.clipping, 0);
    // Bit 1 is protected transparency and bit 2 a hidden layer; 8 is set in both records.
    EXPECT_EQ(a.layerBits, 1 | 8);
    EXPECT_EQ(a.nameField, (Bytes{3, 'a', 'b', 'c'}));
    // The name once more as UTF-16: the count, three units and two bytes to a multiple of 4.
    ASSERT_EQ(a.blocks.size(), 1u);
    EXPECT_EQ(a.blocks[0], std::make_pair(std::string("luni"), 12u));
    EXPECT_EQ(a.unicodeName, u"abc");
    // The first 12 are two empty length fields of 4 bytes and the 4-byte name field; the 24 are
    // the name block, a 12-byte head with its 12 bytes of data.
    EXPECT_EQ(a.extraLength, 12u + 24u);
    ASSERT_EQ(a.channels.size(), 4u);
    EXPECT_EQ(a.channels[3].id, -1);
    EXPECT_EQ(a.channels[0].values[0], 0x11);
    // Row by row over the 3 x 4 box: the opaque pixel is the first value, and the one at half
    // opacity, in column 2 of row 3, is value 3 x 3 + 2 = 11.
    EXPECT_EQ(a.channels[3].values, (Bytes{255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128}));

    // No content: one transparent pixel at the layer's offset.
    const auto& b = p.layers[1];
    EXPECT_EQ(b.top, 4);
    EXPECT_EQ(b.left, -3);
    EXPECT_EQ(b.bottom, 5);
    EXPECT_EQ(b.right, -2);
    EXPECT_EQ(b.clipping, 1);
    EXPECT_EQ(b.layerBits, 2 | 8);
    EXPECT_EQ(b.nameField.size() % 4, 0u);
    EXPECT_EQ(b.channels[3].values, Bytes{0});
    // The section holds, besides the layer info, that info's own 4-byte length and a 4-byte length
    // for the global mask.
    EXPECT_EQ(p.layerSectionLength, p.layerInfoLength + 8);
}

TEST_F(PsdWriterTest, NamesAreShiftJisCutWholeAtTheFieldLimit) {
    auto doc = MakeDocument(4, 4, CMangaLayer::kKind32);
    AddLayer(doc.get(), CMangaLayer::kKind32);
    doc->GetLayerAt(0)->prop.name = "";
    // 128 two-byte characters: 256 bytes do not fit a one-byte length.
    std::string long_name;
    for (int i = 0; i < 128; ++i) long_name += "\x83\x8C";
    doc->GetLayerAt(1)->prop.name = long_name;
    const ParsedPsd p = Save(doc.get());
    // An empty name still takes four bytes: the zero length and three of padding.
    EXPECT_EQ(p.layers[0].nameField, (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(p.layers[0].unicodeName, u"");
    // The length byte could hold 255, but that would split the last two-byte character, so the cut
    // falls at 127 characters, 254 bytes.
    EXPECT_EQ(p.layers[1].nameField[0], 254);
    EXPECT_EQ(p.layers[1].nameField[1], 0x83);
    // The Unicode name is whole.
    EXPECT_EQ(p.layers[1].unicodeName, std::u16string(128, u'\u30EC'));
}

// Other programs read the name field in their own code page; the Unicode name block gives them the
// name itself, and the program's own reader takes the field's bytes back unchanged.
TEST_F(PsdWriterTest, JapaneseNamesGoOutAsUnicodeAndComeBackByteForByte) {
    auto doc = MakeDocument(4, 4, CMangaLayer::kKind32);
    AddLayer(doc.get(), CMangaLayer::kKind8);
    // Layer names are held as Shift-JIS bytes. The cast accepts the u8 literal whether its
    // elements are char or, from C++20, char8_t.
    const std::string names[] = {Utf8ToSjis(reinterpret_cast<const char*>(u8"レイヤー1")),
                                 Utf8ToSjis(reinterpret_cast<const char*>(u8"背景 ①Ⅱ㈱"))};
    doc->GetLayerAt(0)->prop.name = names[0];
    doc->GetLayerAt(1)->prop.name = names[1];
    const ParsedPsd p = Save(doc.get());
    EXPECT_EQ(p.layers[0].unicodeName, u"レイヤー1");
    EXPECT_EQ(p.layers[1].unicodeName, u"背景 ①Ⅱ㈱");
    EXPECT_EQ(p.layers[0].nameField[0], names[0].size());
    CMangaEngine back(nullptr, nullptr);
    // Opens the file the last Save left behind, so it must run before anything else is saved to
    // out.psd.
    ASSERT_TRUE(LoadPsdLayered(Path("out.psd"), &back, false, false, nullptr));
    ASSERT_EQ(back.GetLayerCount(), 2);
    EXPECT_EQ(back.GetLayerAt(0)->prop.name, names[0]);
    EXPECT_EQ(back.GetLayerAt(1)->prop.name, names[1]);
}

TEST_F(PsdWriterTest, MonoLayersWriteTheirColourWithTheInkAsTransparency) {
    auto doc = MakeDocument(6, 2, CMangaLayer::kKind8);
    CMangaLayer* ink = doc->GetActiveLayer();
    ink->prop.color = 0xFF3366CCu;
    ink->tiles8.SetPixel(0, 0, 40);
    ink->tiles8.SetPixel(5, 1, 250);
    AddLayer(doc.get(), CMangaLayer::kKind1)->tiles1.SetPixel(2, 1, 1);
    ParsedPsd p = Save(doc.get());
    const auto& layer8 = p.layers[0];
    // The inked pixels sit in opposite corners, so the content box is the whole 6 x 2 canvas and
    // they become values 0 and 11.
    const size_t area = size_t(layer8.right - layer8.left) * size_t(layer8.bottom - layer8.top);
    EXPECT_EQ(area, 12u);
    EXPECT_EQ(layer8.channels[0].values, Bytes(area, 0x33));
    EXPECT_EQ(layer8.channels[1].values, Bytes(area, 0x66));
    EXPECT_EQ(layer8.channels[2].values, Bytes(area, 0xCC));
    EXPECT_EQ(layer8.channels[3].values[0], 40);
    EXPECT_EQ(layer8.channels[3].values[11], 250);
    // The 1-bit layer has one inked pixel, so its box is a single pixel; ink 1 becomes full
    // opacity, 255.
    EXPECT_EQ(p.layers[1].channels[3].values, Bytes{255});
    EXPECT_EQ(p.layers[1].channels[0].values, Bytes{0});

    TPsdSaveOptions mono;
    mono.forceBlackOrWhite = 1;
    p = Save(doc.get(), mono);
    EXPECT_EQ(p.layers[0].channels[0].values, Bytes(area, 0x00)) << "dark blue becomes black";

    // A halftone screen writes the screened dots, unless it is ignored.
    ink->tiles8.Fill(128);
    ink->SetHalftone(1, 20, true);
    ink->UpdateHalftoneTiles();
    p = Save(doc.get());
    for (uint8_t v : p.layers[0].channels[3].values) EXPECT_TRUE(v == 0 || v == 255);
    TPsdSaveOptions ignore;
    ignore.ignoreHalftone = 1;
    p = Save(doc.get(), ignore);
    EXPECT_EQ(p.layers[0].channels[3].values, Bytes(12, 128));
}

TEST_F(PsdWriterTest, RawOptionLeavesEveryChannelAndTheMergedImageUncompressed) {
    // At 300 pixels a row is longer than the 128 bytes one PackBits run can cover, so packed rows
    // need several runs.
    auto doc = MakeDocument(300, 3, CMangaLayer::kKind32);
    doc->GetActiveLayer()->tiles32.Fill(0x80FFFFFFu);
    AddLayer(doc.get(), CMangaLayer::kKind8)->tiles8.SetPixel(1, 1, 9);
    TPsdSaveOptions raw;
    raw.packBits = 0;
    ParsedPsd p = Save(doc.get(), raw);
    for (const auto& layer : p.layers)
        for (const auto& c : layer.channels) EXPECT_EQ(c.compression, 0);
    EXPECT_EQ(p.mergedCompression, 0);
    p = Save(doc.get());
    for (const auto& layer : p.layers)
        for (const auto& c : layer.channels) EXPECT_EQ(c.compression, 1);
    EXPECT_EQ(p.mergedCompression, 1);
    // The merged image is the composite over transparency: white at half opacity.
    EXPECT_EQ(p.planes[0][5], 255);
    EXPECT_EQ(p.planes[3][5], 128);
}

// Other readers take the merged image's colours as matted on white where it is partly transparent.
TEST_F(PsdWriterTest, MergedColoursAreMattedOnWhiteWherePartlyTransparent) {
    auto doc = MakeDocument(4, 1, CMangaLayer::kKind32);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles32.SetPixel(0, 0, 0xD6251580u);  // 37, 21, 128 at 214
    layer->tiles32.SetPixel(1, 0, 0x7C150880u);  // 21, 8, 128 at 124
    layer->tiles32.SetPixel(2, 0, 0xFF102030u);
    // An empty layer adds nothing to the composite, so the merged values follow from the first
    // layer alone.
    AddLayer(doc.get(), CMangaLayer::kKind32);
    const ParsedPsd p = Save(doc.get());
    ASSERT_EQ(p.planes.size(), 4u);
    // Each value is colour x alpha / 255 + 255 - alpha, rounded: 37 at 214 gives 31 + 41 = 72, and
    // 21 at 124 gives 10 + 131 = 141. An opaque pixel keeps its colour and an empty one becomes
    // white.
    EXPECT_EQ(p.planes[0], (Bytes{72, 141, 0x10, 255}));
    EXPECT_EQ(p.planes[1], (Bytes{59, 135, 0x20, 255}));
    EXPECT_EQ(p.planes[2], (Bytes{148, 193, 0x30, 255}));
    EXPECT_EQ(p.planes[3], (Bytes{214, 124, 255, 0}));
    // The layers keep their own colours.
    EXPECT_EQ(p.layers[0].channels[0].values, (Bytes{37, 21, 0x10}));
}

TEST_F(PsdWriterTest, RefusesCanvasesBeyondTheFormatAndKeepsTheOldFileOnFailure) {
    const std::string path = Path("keep.psd");
    ASSERT_TRUE(testtools::WriteWholeFile(path, {1, 2, 3}));
    // One pixel above the 30000 limit; a 1-bit canvas of one row keeps the document small.
    auto wide = MakeDocument(30001, 1, CMangaLayer::kKind1);
    EPsdError error = EPsdError::kNone;
    EXPECT_FALSE(SavePsdFile(path, wide.get(), {}, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error, EPsdError::kTooLarge);
    EXPECT_EQ(psd_test::ReadBytes(path), (Bytes{1, 2, 3}));

    EXPECT_FALSE(SavePsdFile(Path("no/such/folder.psd"), wide.get(), {}, nullptr, nullptr, nullptr, &error));
    auto doc = MakeDocument(64, 64, CMangaLayer::kKind32);
    EXPECT_FALSE(SavePsdFile(Path("no/such/folder.psd"), doc.get(), {}, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error, EPsdError::kCannotCreate);

    // A write that fails part-way (the file-size limit stands in for a full disk).
    doc->GetActiveLayer()->tiles32.Fill(0x12345678u);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, which is what allows the old value to be
    // set again below.
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TPsdSaveOptions raw;
    // Raw, the layer alone takes 64 x 64 x 4 = 16384 bytes, well past 2000. PackBits would shrink
    // each row of 64 equal bytes to two.
    raw.packBits = 0;
    const bool saved = SavePsdFile(path, doc.get(), raw, nullptr, nullptr, nullptr, &error);
    // Put back before the result is checked, so that a failing check can still write its message
    // to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, EPsdError::kWriteFailed);
    EXPECT_EQ(psd_test::ReadBytes(path), (Bytes{1, 2, 3}));

    // Layers beyond the 4 GB a PSD file keeps them in (the limit lowered to 20 KB here, against two
    // raw layers of 16 KB): refused with their own reason rather than written with lengths no
    // reader can follow. Packed, the same layers fit and are saved.
    AddLayer(doc.get(), CMangaLayer::kKind32)->tiles32.Fill(0x87654321u);
    // This limit is shared by all later saves in the process, so it has to be reset with 0 at the
    // end.
    SetPsdLayerSectionMostForTesting(20000);
    EXPECT_FALSE(SavePsdFile(path, doc.get(), raw, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error, EPsdError::kLayersTooLarge);
    EXPECT_EQ(psd_test::ReadBytes(path), (Bytes{1, 2, 3}));
    EXPECT_NE(PsdErrorText(EPsdError::kLayersTooLarge).find("4 GB"), std::string::npos);
    // Packed, a channel row takes two bytes and a two-byte count, so a layer needs about 64 x 4 x
    // 4 = 1024 bytes and both stay far below 20000. This save finally replaces the old file.
    EXPECT_TRUE(SavePsdFile(path, doc.get(), {}, nullptr, nullptr, nullptr, &error));
    SetPsdLayerSectionMostForTesting(0);
}

}  // namespace
}  // namespace tavu
