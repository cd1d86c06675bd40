/*
 * Builds small PSD files as bytes, gives them to the layered reader and compares the resulting
 * document with values worked out by hand. One test instead saves a real document to disk and
 * reads it back, which checks the writer and the reader against each other. The usual path is
 * Rect, then channels, then RgbFile, BuildPsd and Load, whose result keeps the document alive for
 * the checks. Refusals are told apart by their EPsdError, so a case must break one thing in a file
 * that is otherwise readable. The pixel budget and the noted failure reason are shared outside a
 * single test, so the test that uses them clears the one and restores the other.
 */
#include "formats/images/psd_layered.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/document_test_util.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "formats/images/picture_failure.h"
#include "formats/images/psd_input.h"
#include "formats/images/psd_layer_scan.h"
#include "formats/images/psd_test_util.h"
#include "formats/images/psd_write.h"
#include "image/picture_limits.h"
#include "image/tile_memory.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using psd_test::Bytes;
using psd_test::ChannelRecord;
using psd_test::FileLayout;
using psd_test::LayerRecord;
using psd_test::PackedChannel;
using psd_test::RawChannel;
using testing_util::AddLayer;
using testing_util::CanvasPixel;
using testing_util::MakeDocument;

// The outcome of one read. The document is kept even when ok is false, because some tests check
// that a refused file left no layers in it. A Loaded that is a temporary takes its document with
// it at the end of the expression, so references to layers need a named one.
struct Loaded {
    std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    bool ok = false;
    EPsdError error = EPsdError::kNone;
};

// Reads the bytes in place of a file on disk. The input object and the file's bytes both live
// until the read has ended, so a caller may pass the temporary that BuildPsd returns. The reader
// gets a null progress callback, and error is filled through the pointer into l.
Loaded Load(const Bytes& file, bool reduceDepth = false, bool ignoreColour = false) {
    Loaded l;
    CPsdInput in;
    in.OpenMemory(file.data(), file.size());
    l.ok = LoadPsdLayeredFrom(&in, l.doc.get(), reduceDepth, ignoreColour, nullptr, &l.error);
    return l;
}

// A w x h RGB file with the given layers and an empty merged image.
FileLayout RgbFile(int32_t w, int32_t h, std::vector<LayerRecord> layers) {
    FileLayout f;
    f.width = w;
    f.height = h;
    f.layers = std::move(layers);
    // The first two bytes are the compression field, 0 for raw data, and the resize fills three
    // planes of zeros behind them: a 4 x 2 file gets 2 + 4 * 2 * 3 = 26 bytes. The size_t cast
    // makes the whole product be computed in size_t. A test that changes the mode or the channel
    // count must resize this to match.
    f.merged = {0, 0};
    f.merged.resize(2 + size_t(w) * h * 3, 0);
    return f;
}

// Takes a size and stores edges, with right and bottom one past the last pixel: Rect(15, 5, 10, 1)
// covers columns 15 to 24 of row 5. Negative positions are allowed. No channels are set, and a
// rectangle that is not empty is refused until the caller adds some that describe it.
LayerRecord Rect(int32_t left, int32_t top, int32_t w, int32_t h) {
    LayerRecord l;
    l.left = left;
    l.top = top;
    l.right = left + w;
    l.bottom = top + h;
    return l;
}

// Sends one layer of each kind through SavePsdFile and back. Without depth reduction all three
// return as 32-bit layers, so the 8-bit and 1-bit ones are compared by the colour they show, not
// by their stored values.
TEST(PsdLayeredReader, WrittenDocumentComesBackLayerForLayer) {
    testtools::ScratchFolder dir;
    auto doc = MakeDocument(300, 200, CMangaLayer::kKind32);
    doc->SetDpi(350);
    CMangaLayer* a = doc->GetActiveLayer();
    // The largest value, 149 * 40503 = 6034947, stays below 0x1000000, so the sum never reaches
    // the alpha byte and each pixel is opaque. Only even columns are set, which leaves (1, 0)
    // empty for the check that untouched pixels come back as 0.
    for (int i = 0; i < 150; ++i) a->tiles32.SetPixel(i * 2, i, 0xFF000000u | uint32_t(i * 40503));
    // The last pixel of the canvas, a quarter opaque: an error at the far edge or a colour scaled
    // by its alpha would show here.
    a->tiles32.SetPixel(299, 199, 0x40102030u);
    a->prop.name = "\x83\x8C\x83\x43\x83\x84\x82\xA0";  // Shift-JIS
    a->prop.alpha = 200;
    a->prop.protectAlpha = true;
    a->prop.mode = 1;  // multiply
    CMangaLayer* b = AddLayer(doc.get(), CMangaLayer::kKind8);
    b->prop.color = 0xFF3366CCu;
    // An 8-bit layer stores strength alone and takes its colour from prop.color, so 128 in
    // 0xFF3366CC must come back as the 32-bit pixel 0x803366CC.
    b->tiles8.SetPixel(10, 20, 128);
    b->prop.visible = false;
    b->prop.clipping = true;
    b->prop.mode = 2;  // add
    CMangaLayer* c = AddLayer(doc.get(), CMangaLayer::kKind1);
    c->tiles1.SetPixel(150, 100, 1);
    c->prop.name = "top";
    c->prop.mode = 3;  // inverse: PSD has no such mode, so it comes back normal
    // The middle layer is neither the first nor the last. The reader falls back to the last one
    // when the file names no target, so index 1 can come back only if the target was written and
    // read.
    doc->SetActiveLayer(1);
    const std::string path = dir.Path() + "/round.psd";
    ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, nullptr, nullptr, nullptr));

    auto back = std::make_unique<CMangaEngine>(nullptr, nullptr);
    // Starts at a value other than kNone, so that the check below shows the reader itself reports
    // success and does not merely leave the variable alone.
    EPsdError error = EPsdError::kDamaged;
    ASSERT_TRUE(LoadPsdLayered(path, back.get(), false, false, nullptr, &error));
    EXPECT_EQ(error, EPsdError::kNone);
    EXPECT_EQ(back->width, 300);
    EXPECT_EQ(back->height, 200);
    EXPECT_EQ(back->GetDpi(), 350);
    ASSERT_EQ(back->GetLayerCount(), 3);
    EXPECT_EQ(back->GetActiveLayerIndex(), 1);
    const uint8_t modes[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back->GetLayerAt(i)->kind, CMangaLayer::kKind32) << i;
        EXPECT_EQ(back->GetLayerAt(i)->prop.mode, modes[i]) << i;
    }
    const CMangaLayer& a2 = *back->GetLayerAt(0);
    EXPECT_EQ(a2.prop.name, a->prop.name);
    EXPECT_EQ(a2.prop.alpha, 200);
    EXPECT_TRUE(a2.prop.protectAlpha);
    EXPECT_TRUE(a2.prop.visible);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(CanvasPixel(a2, i * 2, i), a->tiles32.GetPixel(i * 2, i)) << i;
    EXPECT_EQ(CanvasPixel(a2, 299, 199), 0x40102030u);
    EXPECT_EQ(CanvasPixel(a2, 1, 0), 0u);
    const CMangaLayer& b2 = *back->GetLayerAt(1);
    EXPECT_FALSE(b2.prop.visible);
    EXPECT_TRUE(b2.prop.clipping);
    EXPECT_EQ(CanvasPixel(b2, 10, 20), 0x803366CCu);
    EXPECT_EQ(back->GetLayerAt(2)->prop.name, "top");
    EXPECT_EQ(CanvasPixel(*back->GetLayerAt(2), 150, 100), 0xFF000000u);

    // Single-coloured layers come back at their own depth when asked.
    auto reduced = std::make_unique<CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(LoadPsdLayered(path, reduced.get(), true, false, nullptr));
    // The first layer holds many colours and stays at 32 bits. The second has one colour with a
    // pixel of alpha 128, which needs 8 bits, and the third is one opaque colour, for which 1 bit
    // is enough.
    EXPECT_EQ(reduced->GetLayerAt(0)->kind, CMangaLayer::kKind32);
    EXPECT_EQ(reduced->GetLayerAt(1)->kind, CMangaLayer::kKind8);
    EXPECT_EQ(reduced->GetLayerAt(2)->kind, CMangaLayer::kKind1);
}

// The file is RGB throughout, yet a layer that lists ID 0 without 1 and 2 is read as grey: 200
// with transparency 50 becomes 0x32C8C8C8. Without ID -1 a layer is opaque. A fully transparent
// pixel keeps its colour, as 0x00010305 shows.
TEST(PsdLayeredReader, ChannelListsDecideColourAndTransparency) {
    LayerRecord rgb = Rect(0, 0, 2, 1);
    rgb.channels = {RawChannel(0, {10, 11}), RawChannel(1, {20, 21}), RawChannel(2, {30, 31})};
    LayerRecord rgba = Rect(0, 0, 2, 1);
    // The transparency comes first here and last in other layers, and one channel is packed while
    // its neighbours are raw: IDs place the values, not their order, and each channel carries its
    // own compression field.
    rgba.channels = {RawChannel(-1, {0, 90}), PackedChannel(0, {1, 2}, 2, 1), RawChannel(1, {3, 4}),
                     RawChannel(2, {5, 6})};
    LayerRecord grey = Rect(0, 0, 2, 1);
    grey.channels = {RawChannel(0, {100, 200}), RawChannel(-1, {255, 50})};
    LayerRecord greyOpaque = Rect(0, 0, 2, 1);
    greyOpaque.channels = {RawChannel(0, {7, 8})};
    // A user mask of another size is passed over by its length: it must not shift what follows.
    LayerRecord masked = Rect(0, 0, 2, 1);
    masked.channels = {RawChannel(0, {1, 1}), RawChannel(1, {2, 2}), RawChannel(2, {3, 3}),
                       RawChannel(-1, {255, 255}), RawChannel(-2, Bytes(12, 255))};
    masked.maskData = Bytes(20, 0);
    // Shows where the reader stands after the mask. Had it taken the 12 mask bytes for the 2 of a
    // 2 x 1 rectangle, this layer's channels would start at the wrong byte and the nines would not
    // come out.
    LayerRecord after = Rect(0, 0, 2, 1);
    after.channels = {RawChannel(0, {9, 9}), RawChannel(1, {9, 9}), RawChannel(2, {9, 9})};
    const Loaded l = Load(psd_test::BuildPsd(RgbFile(2, 1, {rgb, rgba, grey, greyOpaque, masked, after})));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.doc->GetLayerCount(), 6);
    const struct {
        uint32_t left, right;
    } expected[] = {
        {0xFF0A141E, 0xFF0B151F}, {0x00010305, 0x5A020406}, {0xFF646464, 0x32C8C8C8},
        {0xFF070707, 0xFF080808}, {0xFF010203, 0xFF010203}, {0xFF090909, 0xFF090909},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l.doc->GetLayerAt(i)->tiles32.GetPixel(0, 0), expected[i].left) << i;
        EXPECT_EQ(l.doc->GetLayerAt(i)->tiles32.GetPixel(1, 0), expected[i].right) << i;
    }
}

// An additional layer information block: its key and data, padded to a multiple of 4 when asked.
Bytes InfoBlock(const std::string& key, const Bytes& data, uint32_t length) {
    // The length is written as the caller gives it, without a look at the size of data, so that a
    // case can claim more than the block holds.
    Bytes b;
    psd_test::PutText(&b, "8BIM");
    psd_test::PutText(&b, key);
    psd_test::Put32(&b, length);
    psd_test::PutBytes(&b, data);
    return b;
}

// Writes a four-byte count, the UTF-16 units and zeros up to a multiple of 4. The five units of
// the Japanese name give 4 + 10 = 14 bytes, padded to 16. The count is separate from the name so
// that it can be made too large.
Bytes UnicodeNameData(const std::u16string& name, uint32_t count) {
    Bytes d;
    psd_test::Put32(&d, count);
    for (char16_t u : name) psd_test::Put16(&d, u);
    while (d.size() % 4) d.push_back(0);
    return d;
}

// Other programs name layers in the Unicode name block; the name field then holds their own code
// page's bytes, or nothing useful.
TEST(PsdLayeredReader, TheUnicodeNameNamesTheLayerInTheProgramsCode) {
    const std::u16string japanese = u"レイヤー1";
    const Bytes data = UnicodeNameData(japanese, uint32_t(japanese.size()));
    const Bytes counted = UnicodeNameData(japanese + u'\0', uint32_t(japanese.size() + 1));
    // The first character lies outside the 16-bit range and takes two UTF-16 units, so the count
    // is 4 for three characters. The expected name \"?a?\" shows that the pair becomes one
    // question mark, not two.
    const Bytes emoji = UnicodeNameData(u"\U0001F600a\uD55C", 4);
    const Bytes lyid = InfoBlock("lyid", {0, 0, 0, 7}, 4);
    // Layer names in the document are Shift-JIS, so the expected text is converted from UTF-8. The
    // cast is needed where u8 literals are of type char8_t.
    const std::string sjis = Utf8ToSjis(reinterpret_cast<const char*>(u8"レイヤー1"));
    const struct {
        const char* what;
        Bytes extra;
        std::string name;
    } cases[] = {
        {"the Unicode name", InfoBlock("luni", data, uint32_t(data.size())), sjis},
        {"a closing zero counted", InfoBlock("luni", counted, uint32_t(counted.size())), sjis},
        {"after another block", [&] {
             Bytes b = lyid;
             psd_test::PutBytes(&b, InfoBlock("luni", data, uint32_t(data.size())));
             return b;
         }(), sjis},
        {"characters without a code", InfoBlock("luni", emoji, uint32_t(emoji.size())), "?a?"},
        {"a count beyond its block", InfoBlock("luni", UnicodeNameData(japanese, 900), uint32_t(data.size())),
         "Layer"},
        {"a block beyond the record", InfoBlock("luni", data, 5000), "Layer"},
        {"no block", {}, "Layer"},
    };
    for (const auto& c : cases) {
        LayerRecord layer = Rect(0, 0, 1, 1);
        layer.channels = {RawChannel(0, {1}), RawChannel(1, {2}), RawChannel(2, {3})};
        layer.name = "Layer";
        layer.extraInfo = c.extra;
        // A second layer with the same pixels but no block. A wrong block length in the first
        // record must cost that layer its Unicode name and nothing else: this record still has to
        // be found, with its own name and its pixel 0xFF010203.
        LayerRecord next = layer;
        next.extraInfo.clear();
        next.name = "next";
        const Loaded l = Load(psd_test::BuildPsd(RgbFile(1, 1, {layer, next})));
        ASSERT_TRUE(l.ok) << c.what << " " << int(l.error);
        ASSERT_EQ(l.doc->GetLayerCount(), 2) << c.what;
        EXPECT_EQ(l.doc->GetLayerAt(0)->prop.name, c.name) << c.what;
        EXPECT_EQ(l.doc->GetLayerAt(1)->prop.name, "next") << c.what;
        EXPECT_EQ(l.doc->GetLayerAt(1)->tiles32.GetPixel(0, 0), 0xFF010203u) << c.what;
    }
}

TEST(PsdLayeredReader, LayersAboveOrLeftOfTheCanvasKeepTheirPlace) {
    LayerRecord l = Rect(-10, -20, 3, 2);
    Bytes alpha(6, 255);
    l.channels = {RawChannel(0, {1, 2, 3, 4, 5, 6}), RawChannel(1, Bytes(6, 0)), RawChannel(2, Bytes(6, 0)),
                  RawChannel(-1, alpha)};
    LayerRecord wide = Rect(15, 5, 10, 1);
    wide.channels = {RawChannel(0, Bytes(10, 50)), RawChannel(1, Bytes(10, 0)), RawChannel(2, Bytes(10, 0)),
                     RawChannel(-1, Bytes(10, 255))};
    const Loaded loaded = Load(psd_test::BuildPsd(RgbFile(20, 10, {l, wide})));
    ASSERT_TRUE(loaded.ok);
    const CMangaLayer& moved = *loaded.doc->GetLayerAt(0);
    // The offsets are checked as at most the layer's corner, since the layer may begin further out
    // than its content. The exact place is checked through canvas positions: the six red values
    // run row by row, so 1 lies at (-10, -20) and 6 at (-8, -19).
    EXPECT_LE(moved.prop.ofsx, -10);
    EXPECT_LE(moved.prop.ofsy, -20);
    EXPECT_EQ(CanvasPixel(moved, -10, -20), 0xFF010000u);
    EXPECT_EQ(CanvasPixel(moved, -8, -19), 0xFF060000u);
    const CMangaLayer& past = *loaded.doc->GetLayerAt(1);
    EXPECT_EQ(CanvasPixel(past, 24, 5), 0xFF320000u) << "content right of the canvas is kept";
    // Column 24 is the last with content, so the right edge must reach at least 25 although the
    // canvas ends at 20.
    EXPECT_GE(int64_t(past.tiles32.width) + past.prop.ofsx, 25);
}

TEST(PsdLayeredReader, MergedImageMakesOneLayerOfItsDepth) {
    struct Case {
        const char* what;
        uint16_t mode, channels, depth;
        Bytes colourData;
        Bytes planes;
        uint8_t kind;
        std::function<void(const CMangaLayer&)> check;
    };
    // The colour table holds 256 reds, then 256 greens, then 256 blues, so entry 5 is spread over
    // bytes 5, 261 and 517 and gives 0xFF112233.
    Bytes palette(768, 0);
    palette[5] = 0x11;
    palette[256 + 5] = 0x22;
    palette[512 + 5] = 0x33;
    const Case cases[] = {
        {"greyscale", kPsdModeGrey, 1, 8, {}, {0, 255, 55, 0}, CMangaLayer::kKind8,
         [](const CMangaLayer& l) {
             // Grey becomes ink strength, 255 less the stored value: 0 gives 255 and 55 gives 200.
             EXPECT_EQ(l.tiles8.GetPixel(0, 0), 255);
             EXPECT_EQ(l.tiles8.GetPixel(2, 0), 200);
         }},
        {"bitmap 10 wide", kPsdModeBitmap, 1, 1, {}, {0x80, 0x7F}, CMangaLayer::kKind1,
         [](const CMangaLayer& l) {
             // A set bit is black, the highest bit being the leftmost pixel. 0x7F is 01111111, so
             // pixel 8 is clear and pixel 9 set. The six bits after it are set as well but belong
             // to no pixel of a row 10 wide, and must not reach the layer.
             EXPECT_EQ(l.tiles1.GetPixel(0, 0), 1);
             EXPECT_EQ(l.tiles1.GetPixel(9, 0), 1);
             EXPECT_EQ(l.tiles1.GetPixel(10, 0), 0) << "bits past the width stay clear";
         }},
        {"indexed", kPsdModeIndexed, 1, 8, palette, {5, 0, 0, 0}, CMangaLayer::kKind32,
         [](const CMangaLayer& l) { EXPECT_EQ(l.tiles32.GetPixel(0, 0), 0xFF112233u); }},
        {"RGB with an extra alpha channel", kPsdModeRgb, 4, 8, {},
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}, CMangaLayer::kKind32,
         [](const CMangaLayer& l) {
             EXPECT_EQ(l.tiles32.GetPixel(0, 0), 0xFF010203u) << "a flat file is opaque";
         }},
        {"grey with an extra alpha channel", kPsdModeGrey, 2, 8, {}, {9, 0, 0, 0, 0, 0, 0, 0}, CMangaLayer::kKind32,
         [](const CMangaLayer& l) { EXPECT_EQ(l.tiles32.GetPixel(0, 0), 0xFF090909u); }},
    };
    for (const Case& c : cases) {
        FileLayout f;
        f.mode = c.mode;
        f.channels = c.channels;
        f.depth = c.depth;
        f.width = c.mode == kPsdModeBitmap ? 10 : 4;
        f.height = 1;
        f.colourData = c.colourData;
        f.merged = {0, 0};
        psd_test::PutBytes(&f.merged, c.planes);
        const Loaded l = Load(psd_test::BuildPsd(f));
        ASSERT_TRUE(l.ok) << c.what;
        ASSERT_EQ(l.doc->GetLayerCount(), 1) << c.what;
        EXPECT_EQ(l.doc->GetLayerAt(0)->kind, c.kind) << c.what;
        c.check(*l.doc->GetLayerAt(0));
    }
}

// The planes of a PackBits merged image are read side by side from where its table of row lengths
// puts them; where the table is wrong they are read one after another, as the packets give them,
// and damaged data are refused either way.
TEST(PsdLayeredReader, MergedPlanesAreReadWhereTheirPacketsLie) {
    // Red 10 + x, green 20 + x, blue 30 + x in a 6 x 2 image; each row one literal packet, or two
    // of three bytes (a byte longer than the table says).
    auto merged = [](bool splitRows, bool cutShort) {
        // The compression field says PackBits, and six row lengths of 7 follow, one packet byte
        // and six values each. A literal packet starts with its count less one. Split into two
        // packets a row takes 2 * (1 + 3) = 8 bytes, so the table puts later rows too early and
        // only reading straight through gives the right pixels.
        Bytes data = {0, 1};
        for (int i = 0; i < 6; ++i) psd_test::PutBytes(&data, {0, 7});
        for (int plane = 0; plane < 3; ++plane)
            for (int y = 0; y < 2; ++y) {
                for (int part = 0; part < (splitRows ? 2 : 1); ++part) {
                    const int n = splitRows ? 3 : 6;
                    data.push_back(uint8_t(n - 1));
                    for (int x = part * n; x < part * n + n; ++x) data.push_back(uint8_t(10 * (plane + 1) + x));
                }
            }
        if (cutShort) data.resize(data.size() - 3);
        return data;
    };
    struct Case {
        const char* what;
        bool splitRows, cutShort;
    } cases[] = {{"a true table", false, false}, {"a table a byte short per row", true, false},
                 {"data cut short", false, true}};
    for (const Case& c : cases) {
        FileLayout f;
        f.width = 6;
        f.height = 2;
        f.merged = merged(c.splitRows, c.cutShort);
        const Loaded l = Load(psd_test::BuildPsd(f));
        if (c.cutShort) {
            EXPECT_FALSE(l.ok) << c.what;
            EXPECT_EQ(l.error, EPsdError::kDamaged) << c.what;
            continue;
        }
        ASSERT_TRUE(l.ok) << c.what;
        const CMangaLayer& layer = *l.doc->GetLayerAt(0);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 6; ++x)
                EXPECT_EQ(layer.tiles32.GetPixel(x, y), 0xFF000000u | uint32_t(10 + x) << 16 | uint32_t(20 + x) << 8 |
                                                            uint32_t(30 + x))
                    << c.what << " at " << x << "," << y;
    }
}

TEST(PsdLayeredReader, IgnoringColourMakesInkOfDarkness) {
    LayerRecord l = Rect(0, 0, 3, 1);
    // The layer has no transparency channel and is opaque, so the alpha that comes out is the
    // darkness alone: 255 - 128 = 127, which is 0x7F.
    l.channels = {RawChannel(0, {255, 0, 128}), RawChannel(1, {255, 0, 128}), RawChannel(2, {255, 0, 128})};
    const Loaded loaded = Load(psd_test::BuildPsd(RgbFile(3, 1, {l})), false, true);
    ASSERT_TRUE(loaded.ok);
    const CMangaLayer& layer = *loaded.doc->GetLayerAt(0);
    EXPECT_EQ(layer.tiles32.GetPixel(0, 0), 0u) << "white becomes transparent";
    EXPECT_EQ(layer.tiles32.GetPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(layer.tiles32.GetPixel(2, 0), 0x7F000000u);
}

// The weighing scans each layer's channels for the depth the reader keeps it at and the tiles it
// keeps: a layer whose showing pixels are of one colour is kept at 8 bits, at 1 bit when they are
// opaque, whatever its transparent pixels hold; with the colours ignored, white shows nothing.
TEST(PsdLayeredReader, TheScanFindsTheDepthAndTheTilesTheReaderKeeps) {
    // A side of 300 takes three tiles each way, nine in all. The columns below 100 lie within the
    // first tile column, so content limited to them needs 3 tiles, while a layer that shows
    // everywhere needs 9.
    constexpr int32_t kSide = 300;
    // Every pixel of a channel from its column.
    auto channel = [](int16_t id, const std::function<uint8_t(int32_t)>& value) {
        Bytes values(size_t(kSide) * kSide);
        for (size_t i = 0; i < values.size(); ++i) values[i] = value(int32_t(i % kSide));
        return PackedChannel(id, values, kSide, kSide);
    };
    auto left = [](uint8_t inside, uint8_t outside) {
        return [=](int32_t x) { return x < 100 ? inside : outside; };
    };
    auto all = [](uint8_t v) { return [=](int32_t) { return v; }; };
    // Red on the left half of what shows, black on the right.
    auto half = [](int32_t x) { return uint8_t(x < 50 ? 255 : 0); };
    struct Case {
        const char* what;
        std::vector<ChannelRecord> channels;
        bool grey, ignoreColour;
        int bits;
        int32_t tiles;
    };
    const Case cases[] = {
        {"one colour, opaque where it shows",
         {channel(-1, left(255, 0)), channel(0, all(40)), channel(1, all(40)), channel(2, all(40))},
         false, false, 1, 3},
        {"black ink, white under the transparency",
         {channel(0, left(0, 255)), channel(1, left(0, 255)), channel(2, left(0, 255)), channel(-1, left(255, 0))},
         false, false, 1, 3},
        {"one colour, half transparent",
         {channel(-1, left(128, 0)), channel(0, all(0)), channel(1, all(0)), channel(2, all(0))}, false, false, 8, 3},
        {"two colours",
         {channel(-1, left(255, 0)), channel(0, half), channel(1, all(0)), channel(2, all(0))},
         false, false, 32, 3},
        {"one colour, no transparency",
         {channel(0, all(9)), channel(1, all(9)), channel(2, all(9))}, false, false, 1, 9},
        {"grey page, colours ignored", {channel(0, left(0, 255))}, true, true, 1, 3},
        {"grey page of shades, colours ignored", {channel(0, left(128, 255))}, true, true, 8, 3},
        {"grey page, colours kept", {channel(0, left(0, 255))}, true, false, 32, 9},
        {"grey ink with transparency, colours ignored",
         {channel(0, all(0)), channel(-1, left(255, 0))}, true, true, 1, 3},
    };
    for (const Case& c : cases) {
        LayerRecord layer = Rect(0, 0, kSide, kSide);
        layer.channels = c.channels;
        FileLayout file = RgbFile(kSide, kSide, {layer});
        if (c.grey) {
            file.mode = kPsdModeGrey;
            file.channels = 1;
            // A grey page has one plane, so the merged image made for three must shrink to 2 + 300
            // * 300 bytes.
            file.merged.resize(2 + size_t(kSide) * kSide);
        }
        const Loaded loaded = Load(psd_test::BuildPsd(file), true, c.ignoreColour);
        ASSERT_TRUE(loaded.ok) << c.what;
        const CMangaLayer& kept = *loaded.doc->GetLayerAt(0);
        const int bits = BitsOfLayerKind(kept.kind);
        const int32_t tiles = bits == 32 ? kept.tiles32.CountTiles()
                              : bits == 8 ? kept.tiles8.CountTiles()
                                          : kept.tiles1.CountTiles();
        EXPECT_EQ(bits, c.bits) << c.what;
        EXPECT_EQ(tiles, c.tiles) << c.what;
        Bytes data;
        std::vector<TPsdChannel> entries;
        // Lays the stored channels end to end, compression fields included, with a list of their
        // IDs and lengths, so that the scanner can run by itself on the same data the reader got.
        for (const ChannelRecord& record : c.channels) {
            psd_test::PutBytes(&data, record.stored);
            entries.push_back({record.id, uint32_t(record.stored.size())});
        }
        CPsdInput in;
        in.OpenMemory(data.data(), data.size());
        TPsdLayerScan scan;
        EXPECT_TRUE(CPsdLayerScanner(&in).Scan(entries, kSide, kSide, 0, 0, kSide, kSide, c.grey, c.ignoreColour,
                                               false, &scan));
        // The scan must end exactly behind the last channel, since the channels of the next layer
        // begin there.
        EXPECT_EQ(in.Position(), int64_t(data.size())) << c.what;
        EXPECT_EQ(scan.bits, bits) << c.what;
        EXPECT_EQ(scan.tiles.level[0], tiles) << c.what;
    }
}

TEST(PsdLayeredReader, TargetLayerOrTheLastOneIsActive) {
    LayerRecord l = Rect(0, 0, 1, 1);
    l.channels = {RawChannel(0, {1})};
    FileLayout f = RgbFile(1, 1, {l, l, l});
    // With no target named, the last of the three layers is active. The resource added next holds
    // the two-byte index 1.
    EXPECT_EQ(Load(psd_test::BuildPsd(f)).doc->GetActiveLayerIndex(), 2);
    f.resources = psd_test::ResourceBlock(kPsdResourceTargetLayer, {0, 1});
    EXPECT_EQ(Load(psd_test::BuildPsd(f)).doc->GetActiveLayerIndex(), 1);
}

TEST(PsdLayeredReader, RefusesWhatItCannotReadWithTheReason) {
    LayerRecord good = Rect(0, 0, 4, 2);
    // The base of the damaged cases. It is first shown to load, so that a refusal further down
    // comes from the one thing changed.
    good.channels = {PackedChannel(0, Bytes(8, 3), 4, 2)};
    const Bytes valid = psd_test::BuildPsd(RgbFile(4, 2, {good}));
    ASSERT_TRUE(Load(valid).ok);

    struct Case {
        const char* what;
        Bytes file;
        EPsdError error;
    };
    std::vector<Case> cases;
    {
        FileLayout f = RgbFile(4, 2, {good});
        f.depth = 16;
        cases.push_back({"16 bits per channel", psd_test::BuildPsd(f), EPsdError::kDepth});
        f.depth = 8;
        f.mode = 4;
        cases.push_back({"CMYK", psd_test::BuildPsd(f), EPsdError::kColourMode});
    }
    {
        LayerRecord zip = good;
        // The low byte of the channel's two-byte compression field; 2 stands for ZIP.
        zip.channels[0].stored[1] = 2;
        cases.push_back({"ZIP channel", psd_test::BuildPsd(RgbFile(4, 2, {zip})), EPsdError::kCompression});
        LayerRecord shortRun = good;
        // Seven values in one row, where the 4 x 2 rectangle needs two rows of four.
        shortRun.channels[0] = PackedChannel(0, Bytes(7, 3), 7, 1);
        cases.push_back({"PackBits of the wrong size", psd_test::BuildPsd(RgbFile(4, 2, {shortRun})), EPsdError::kDamaged});
    }
    {
        // Empty rectangles need no channel data, so the number of layers is the only thing to
        // refuse: 257 is one over the limit.
        std::vector<LayerRecord> many(257, Rect(0, 0, 0, 0));
        cases.push_back({"257 layers", psd_test::BuildPsd(RgbFile(4, 2, many)), EPsdError::kTooManyLayers});
    }
    {
        LayerRecord foreign = good;
        foreign.blendKey = "norm";
        Bytes file = psd_test::BuildPsd(RgbFile(4, 2, {foreign}));
        // The blend signature of the only record.
        const std::string text(file.begin(), file.end());
        // The blend key was set to a known text so that this search finds the signature in front
        // of it, whatever else in the file carries 8BIM.
        const size_t at = text.find("8BIMnorm");
        ASSERT_NE(at, std::string::npos);
        file[at] = 'X';
        cases.push_back({"record without its signature", file, EPsdError::kDamaged});
    }
    // The merged image takes the last 26 bytes, so cutting 40 reaches into the layer section in
    // front of it.
    cases.push_back({"cut short", Bytes(valid.begin(), valid.end() - 40), EPsdError::kDamaged});
    cases.push_back({"not a PSD", Bytes{'G', 'I', 'F', '8'}, EPsdError::kNotPsd});
    {
        // 30000 x 30000 claimed by a few hundred bytes: refused before anything that size is made.
        FileLayout f;
        f.width = 30000;
        f.height = 30000;
        f.merged = {0, 1};
        cases.push_back({"huge merged image without its data", psd_test::BuildPsd(f), EPsdError::kDamaged});
        LayerRecord huge = Rect(0, 0, 30000, 30000);
        // A PackBits channel with room for a single row length, where 30000 rows would need 60000
        // bytes for their lengths alone.
        huge.channels = {ChannelRecord{0, {0, 1, 0, 0}}};
        cases.push_back({"huge layer without its data", psd_test::BuildPsd(RgbFile(4, 2, {huge})), EPsdError::kDamaged});
    }
    for (const Case& c : cases) {
        const Loaded l = Load(c.file);
        EXPECT_FALSE(l.ok) << c.what;
        EXPECT_EQ(l.error, c.error) << c.what;
    }
}

// A layer is made as large as its rectangle, so the rectangle must be one its channels can describe,
// and all the rectangles together must fit a document; both are checked from the records, before any
// layer is made.
TEST(PsdLayeredReader, LayerRectanglesMustBeDescribedByTheirChannelsAndFitTheDocument) {
    // 256 x 2 of one value in the fewest bytes: the compression field, the row lengths and two
    // packets of 128 copies a row.
    ChannelRecord fewest{0, {0, 1, 0, 4, 0, 4}};
    // The packet byte 0x81 repeats the next byte 257 - 129 = 128 times, the longest run a packet
    // can hold. Two packets fill a row of 256 in 4 bytes, so the channel takes 2 + 2 * 2 + 2 * 4 =
    // 14 bytes, and one byte less cannot describe the rectangle.
    for (int i = 0; i < 4; ++i) fewest.stored.insert(fewest.stored.end(), {0x81, 9});
    LayerRecord packed = Rect(0, 0, 256, 2);
    packed.channels = {fewest};
    const Loaded read = Load(psd_test::BuildPsd(RgbFile(4, 2, {packed})));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.doc->GetLayerAt(0)->tiles32.GetPixel(255, 1), 0xFF090909u);

    LayerRecord good = Rect(0, 0, 4, 2);
    good.channels = {RawChannel(0, Bytes(8, 3))};
    LayerRecord shortOfOne = packed;
    shortOfOne.channels[0].stored.pop_back();
    LayerRecord masksOnly = Rect(0, 0, 4, 2);
    masksOnly.channels = {RawChannel(-2, Bytes(8, 255))};
    const struct {
        const char* what;
        std::vector<LayerRecord> layers;
    } undescribed[] = {
        {"a channel a byte short of the rectangle", {good, shortOfOne}},
        {"a rectangle with no channel", {good, Rect(0, 0, 4, 2)}},
        {"a rectangle with a layer mask only", {good, masksOnly}},
    };
    for (const auto& c : undescribed) {
        const Loaded l = Load(psd_test::BuildPsd(RgbFile(4, 2, c.layers)));
        EXPECT_FALSE(l.ok) << c.what;
        EXPECT_EQ(l.error, EPsdError::kDamaged) << c.what;
        // A readable layer stands first in these files. A count of 0 shows that all records were
        // checked before that layer was made.
        EXPECT_EQ(l.doc->GetLayerCount(), 0) << c.what;
    }

    // The document is weighed by the whole tiles its layers touch, wherever they lie: within a large
    // block of tiles and 2 MB beside the canvas (what any open takes beside what it makes, and
    // more), a layer of 55 x 55 pixels off the canvas (one tile) opens, and one of fewer pixels in a
    // row 3000 wide (24 tiles, with their levels: more than a large block holds) is refused with what
    // it needs.
    const int64_t saved = GetPicturePixelBudget();
    // The budget is counted in pixels of 4 bytes, hence the division of the byte sum.
    SetPicturePixelBudget((CanvasBytes(10, 10) + int64_t(kLargeTileBlockBytes) + (int64_t(2) << 20)) / 4);
    // The square has 55 * 55 = 3025 pixels and the row 3000, so a weighing by pixels would rank
    // them the other way round.
    LayerRecord square = Rect(-60, -60, 55, 55), row = Rect(0, 3, 3000, 1);
    square.channels = {RawChannel(0, Bytes(55 * 55, 5))};
    row.channels = {RawChannel(0, Bytes(3000, 5))};
    EXPECT_TRUE(Load(psd_test::BuildPsd(RgbFile(10, 10, {square}))).ok);
    // Drops any reason noted earlier, so that the text checked below can only come from the
    // refused row.
    TakePictureFailure();
    const Loaded tooLarge = Load(psd_test::BuildPsd(RgbFile(10, 10, {row})));
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_EQ(tooLarge.error, EPsdError::kTooMuchMemory);
    EXPECT_EQ(tooLarge.doc->GetLayerCount(), 0);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // reason begins with this text.
    EXPECT_EQ(TakePictureFailure().rfind("Not enough memory\n\n", 0), 0u);
    // The checks since the budget was lowered are EXPECTs, which do not leave the test when they
    // fail, so this line is still reached and later tests get the old budget.
    SetPicturePixelBudget(saved);
}

}  // namespace
}  // namespace tavu
