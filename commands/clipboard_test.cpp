#include <gtest/gtest.h>

#include "commands/clipboard_transfer.h"
#include "commands/command_test_util.h"
#include "document/event_flags.h"
#include "document/picture_weight.h"
#include "image/language_test_util.h"
#include "image/picture_limits.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/services_message_box.h"
#include "support/child_room_test_util.h"
#include "support/manga_system.h"
#include "support/memory_budget.h"

using namespace tavu;
using testing_util::TCommandBench;

namespace {

// The platform clipboard over memory for the test's life; refuse makes every hand-over fail.
struct TClipboardFixture {
    struct Store : platform::MemoryClipboardStore {
        bool refuse = false;
        bool Put(std::map<uint32_t, std::vector<uint8_t>> f) override {
            return !refuse && MemoryClipboardStore::Put(std::move(f));
        }
    } store;
    TClipboardFixture() {
        platform::SetClipboardStoreForTesting(&store);
        platform::ClearShownMessageBoxes();
    }
    ~TClipboardFixture() { platform::SetClipboardStoreForTesting(nullptr); }
};

// A bench whose document has a settings record, as every document of the program has.
struct TClipBench : TCommandBench {
    CMangaSystem system;
    TClipBench(int32_t w, int32_t h, uint8_t kind) : TCommandBench(w, h, kind) { doc->system = &system; }
};

void SelectMask(TCommandBench& b, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t value = 255) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) b.Mask().SetPixel(i, j, value);
    b.Select()->shapeKind = CMangaSelect::kShapeOther;
}

// A packed bitmap as another program would put it: bottom-up rows, the given palette.
std::vector<uint8_t> ForeignDib(int32_t w, int32_t h, int bits, const std::vector<uint32_t>& palette,
                                const std::vector<uint8_t>& rowsTopDown) {
    const int64_t stride = platform::DibRowStride(w, bits);
    std::vector<uint8_t> dib(40 + 4 * palette.size() + stride * h, 0);
    platform::DibInfoHeader hd;
    hd.width = w;
    hd.height = h;
    hd.bitCount = uint16_t(bits);
    hd.clrUsed = uint32_t(palette.size());
    platform::WriteDibInfoHeader(hd, dib.data());
    for (size_t i = 0; i < palette.size(); ++i)
        for (int k = 0; k < 4; ++k) dib[40 + 4 * i + k] = uint8_t(palette[i] >> (8 * k));
    uint8_t* bitsStart = dib.data() + 40 + 4 * palette.size();
    const int64_t rowBytes = int64_t(rowsTopDown.size()) / h;
    for (int32_t y = 0; y < h; ++y)
        std::copy(rowsTopDown.begin() + y * rowBytes, rowsTopDown.begin() + (y + 1) * rowBytes,
                  bitsStart + (h - 1 - y) * stride);
    return dib;
}

void PutForeign(TClipboardFixture& clip, const std::vector<uint8_t>& dib) {
    clip.store.formats.clear();
    clip.store.formats[platform::kClipboardDib] = dib;
}

TEST(Clipboard, CopyAndPasteRoundTripsAtEveryDepthIntoTheSameDocument) {
    for (uint8_t kind : {CMangaLayer::kKind32, CMangaLayer::kKind8, CMangaLayer::kKind1}) {
        SCOPED_TRACE(int(kind));
        TClipboardFixture clip;
        TClipBench b(300, 200, kind);
        for (int32_t x = 100; x < 140; ++x) {
            b.Layer()->tiles32.SetPixel(x, 60, 0x80000000u | uint32_t(x));
            b.Layer()->tiles8.SetPixel(x, 60, uint8_t(x));
            b.Layer()->tiles1.SetPixel(x, 60, x & 1);
        }
        SelectMask(b, 100, 50, 40, 20);
        b.ev.CmdCopy(nullptr);
        EXPECT_TRUE(IsOwnImageOnClipboard());
        EXPECT_EQ(b.system.copyX, 100);
        EXPECT_EQ(b.system.copyY, 50);
        EXPECT_EQ(b.system.copySource, b.doc.get());
        const std::string before = b.State();
        const int32_t layers = b.doc->GetLayerCount();
        EXPECT_EQ(b.ev.CmdPaste(nullptr),
                  uint32_t(kEventNaviLayout | kEventObjectLayout | kEventCanvasRedraw | kEventLayerLayout));
        EXPECT_TRUE(platform::ShownMessageBoxes().empty());  // our own 32-bit picture: no question
        ASSERT_EQ(b.doc->GetLayerCount(), layers + 1);
        const CMangaLayer* pasted = b.Layer();
        EXPECT_EQ(pasted->kind, kind);
        for (int32_t x = 100; x < 140; ++x) {
            if (kind == CMangaLayer::kKind32) {
                EXPECT_EQ(pasted->tiles32.GetPixel(x, 60), 0x80000000u | uint32_t(x));
            } else if (kind == CMangaLayer::kKind8) {
                EXPECT_EQ(pasted->tiles8.GetPixel(x, 60), x);
            } else {
                EXPECT_EQ(pasted->tiles1.GetPixel(x, 60), x & 1);
            }
        }
        EXPECT_EQ(b.LastCaption(), kind == CMangaLayer::kKind32  ? "Paste (32bpp)"
                                   : kind == CMangaLayer::kKind8 ? "Paste (8bpp)"
                                                                 : "Paste (1bpp)");
        b.Undo();
        EXPECT_EQ(b.State(), before);
        // Into another document the picture goes to the top-left corner.
        TClipBench other(300, 200, CMangaLayer::kKind32);
        other.ev.CmdPaste(nullptr);
        if (kind == CMangaLayer::kKind8) {
            EXPECT_EQ(other.Layer()->tiles8.GetPixel(10, 10), 110);
        }
    }
}

TEST(Clipboard, SoftSelectionsFadeTheCopyAndCutErasesOnlyTheSelection) {
    TClipboardFixture clip;
    TClipBench b(300, 200, CMangaLayer::kKind32);
    b.Layer()->tiles32.Fill(0xff204080);
    SelectMask(b, 10, 10, 20, 10, 128);
    SelectMask(b, 30, 10, 10, 10, 255);
    // An L shape: the bounds hold unselected pixels, which leave transparent.
    SelectMask(b, 130, 150, 5, 5, 255);
    const std::string before = b.State();
    EXPECT_EQ(b.ev.CmdCut(nullptr), uint32_t(kEventLayerList | kEventNaviLayout | kEventCanvasRedraw));
    EXPECT_EQ(b.LastCaption(), "Cut");
    CImage32 got;
    int32_t depth = 0;
    ASSERT_TRUE(ReadDibFromClipboard(&got, nullptr, nullptr, &depth));
    ASSERT_EQ(depth, 32);
    EXPECT_EQ(got.width, 125);
    EXPECT_EQ(got.height, 145);
    EXPECT_NEAR(int(got.GetPixel(0, 0) >> 24), 128, 1);
    EXPECT_EQ(got.GetPixel(20, 0), 0xff204080u);
    EXPECT_EQ(got.GetPixel(60, 60) >> 24, 0u);
    EXPECT_EQ(got.GetPixel(124, 144), 0xff204080u);
    // Erased through the mask: half left where half was selected.
    EXPECT_NEAR(int(b.Layer()->tiles32.GetPixel(10, 10) >> 24), 127, 1);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(35, 15) >> 24, 0u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(60, 60), 0xff204080u);
    b.Undo();
    EXPECT_EQ(b.State(), before);

    // A clipboard that will not take the picture: reported, and nothing is erased or recorded.
    clip.store.refuse = true;
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_EQ(b.ev.CmdCut(nullptr), 0u);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(b.State(), before);
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_FALSE(CopyTile8ToClipboard(b.Layer()->tiles8));
}

TEST(Clipboard, WholeLayerCopiesAndCombinedCopy) {
    TClipboardFixture clip;
    TClipBench b(300, 200, CMangaLayer::kKind8);
    b.Layer()->tiles8.SetPixel(299, 199, 77);
    b.ev.CmdCopy(nullptr);
    CImage8 got;
    int32_t depth = 0;
    ASSERT_TRUE(ReadDibFromClipboard(nullptr, &got, nullptr, &depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(got.width, int32_t(b.Layer()->tiles8.width));
    EXPECT_EQ(got.GetPixel(299, 199), 77);
    EXPECT_EQ(got.GetPixel(0, 0), 0);  // absent tiles: white

    // Combined: every visible layer inside the selection, as 32 bits.
    testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind32)->tiles32.SetPixel(20, 20, 0xff00ff00);
    SelectMask(b, 10, 10, 20, 20);
    b.ev.CmdCopyCombined(nullptr);
    CImage32 combined;
    ASSERT_TRUE(ReadDibFromClipboard(&combined, nullptr, nullptr, &depth));
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(combined.width, 20);
    EXPECT_EQ(combined.GetPixel(10, 10), 0xff00ff00u);
    EXPECT_EQ(combined.GetPixel(0, 0) >> 24, 0u);
}

TEST(Clipboard, ForeignBitmapsAreReadAndCheckedBeforeUse) {
    TClipboardFixture clip;
    TClipBench b(64, 64, CMangaLayer::kKind32);
    // 24 bits: asked like any foreign colour picture, and opaque whatever the answer.
    PutForeign(clip, ForeignDib(2, 1, 24, {}, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
    platform::PushScriptedMessageBoxAnswer(3);
    EXPECT_EQ(b.ev.CmdPaste(nullptr),
              uint32_t(kEventNaviLayout | kEventObjectLayout | kEventCanvasRedraw | kEventLayerLayout));
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(0, 0), 0xff302010u);
    // 32 bits from another program: asked; No makes it opaque.
    PutForeign(clip, ForeignDib(1, 1, 32, {}, {1, 2, 3, 0}));
    platform::PushScriptedMessageBoxAnswer(4);
    b.ev.CmdPaste(nullptr);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(0, 0), 0xff030201u);
    // A 1-bit bitmap with a white-then-black palette: the black bits are the ink.
    PutForeign(clip, ForeignDib(8, 1, 1, {0xffffff, 0}, {0x80}));
    b.ev.CmdPaste(nullptr);
    EXPECT_EQ(b.Layer()->kind, CMangaLayer::kKind1);
    EXPECT_EQ(b.Layer()->tiles1.GetPixel(0, 0), 1);
    EXPECT_EQ(b.Layer()->tiles1.GetPixel(1, 0), 0);
    const std::string before = b.State();
    // Refused: a 4-bit bitmap, a header claiming more rows than the block holds, no bitmap at all.
    platform::ClearShownMessageBoxes();
    for (int i = 0; i < 4; ++i) platform::PushScriptedMessageBoxAnswer(1);
    std::vector<uint8_t> shortRows = ForeignDib(4, 4, 8, std::vector<uint32_t>(256, 0), std::vector<uint8_t>(16, 1));
    shortRows.resize(shortRows.size() - 3);
    for (const auto& dib : {ForeignDib(2, 1, 4, std::vector<uint32_t>(16, 0), {0}), shortRows,
                            std::vector<uint8_t>(20, 0)}) {
        PutForeign(clip, dib);
        EXPECT_EQ(b.ev.CmdPaste(nullptr), 0u);
    }
    clip.store.formats.clear();
    EXPECT_EQ(b.ev.CmdPaste(nullptr), 0u);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 4u);  // "Unsupported Colormode" each time
    EXPECT_EQ(b.State(), before);
}

// A bitmap put by another program that declares 32760 x 32760 in a run-length stream of a few
// bytes is refused from its header and the stream's length, before anything is made; the paste then
// changes nothing.
TEST(Clipboard, RunLengthBitmapsFarLargerThanTheirStreamAreRefused) {
    auto runLength = [](int32_t side, const std::vector<uint8_t>& stream) {
        std::vector<uint8_t> dib(40 + 8, 0);
        platform::DibInfoHeader hd;
        hd.width = side;
        hd.height = side;
        hd.bitCount = 8;
        hd.compression = 1;
        hd.clrUsed = 2;
        platform::WriteDibInfoHeader(hd, dib.data());
        dib[44] = dib[45] = dib[46] = 0xFF;  // entry 1 white
        dib.insert(dib.end(), stream.begin(), stream.end());
        return dib;
    };
    const std::vector<uint8_t> bomb = runLength(32760, {255, 1, 255, 1, 0, 1});
    const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
        CImage32 image32;
        CImage8 image8;
        CImage1 image1;
        int32_t depth = 0;
        return ReadDibFromBlock(bomb, &image32, &image8, &image1, &depth);
    });
    ASSERT_TRUE(run.ran);
    EXPECT_FALSE(run.result);
    EXPECT_LT(run.peakGrowthMb, 48);

    // A small one is pasted, its rows decoded from the stream.
    CImage8 image8;
    int32_t depth = 0;
    ASSERT_TRUE(
        ReadDibFromBlock(runLength(4, {2, 1, 2, 0, 0, 0, 4, 1, 0, 1}), nullptr, &image8, nullptr, &depth));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(image8.GetPixel(0, 3), 0);    // white
    EXPECT_EQ(image8.GetPixel(2, 3), 255);  // black
    EXPECT_EQ(image8.GetPixel(3, 2), 0);
    EXPECT_EQ(image8.GetPixel(0, 0), 255);  // past the end of the bitmap: index 0

    TClipboardFixture clip;
    TClipBench b(64, 64, CMangaLayer::kKind8);
    const std::string before = b.State();
    PutForeign(clip, bomb);
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_EQ(b.ev.CmdPaste(nullptr), 0u);
    EXPECT_EQ(b.State(), before);
}

// A bitmap is held to what a pasted picture may be before it is decoded, the paste having weighed
// the layer it makes of it: beyond, the paste says so and changes nothing; within, it is pasted.
TEST(Clipboard, ABitmapBeyondWhatAPasteMayTakeIsRefused) {
    TClipboardFixture clip;
    TClipBench b(64, 64, CMangaLayer::kKind8);
    const std::vector<uint32_t> greys = {0, 0xffffff};
    PutForeign(clip, ForeignDib(600, 400, 8, greys, std::vector<uint8_t>(600 * 400, 1)));
    const int64_t saved = GetPicturePixelBudget();
    SetPicturePixelBudget(600 * 400 - 1);
    const std::string before = b.State();
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_EQ(b.ev.CmdPaste(nullptr), 0u);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(b.State(), before);
    SetPicturePixelBudget(saved);
    platform::ClearScriptedMessageBoxAnswers();
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_NE(b.ev.CmdPaste(nullptr), 0u);
    EXPECT_NE(b.State(), before);
}

TEST(Clipboard, PrivateBlockAndObjectReferences) {
    TClipboardFixture clip;
    TClipObjectRef ref;
    ref.window = 7;
    ref.layerIndex = 2;
    ref.objectCount = 5;
    ref.objects = {1, 4};
    const std::vector<uint8_t> payload = EncodeObjectRef(ref);
    TClipHeader header;
    header.tag = kClipTagCutObjects;
    header.length = uint32_t(payload.size());
    ASSERT_TRUE(SetClipboardBlock(header, payload.data(), true));
    TClipHeader got;
    std::vector<uint8_t> gotPayload;
    ASSERT_TRUE(GetClipboardBlock(&got, &gotPayload));
    EXPECT_EQ(got.tag, kClipTagCutObjects);
    TClipObjectRef back;
    ASSERT_TRUE(DecodeObjectRef(gotPayload, &back));
    EXPECT_EQ(back.objects, ref.objects);
    EXPECT_FALSE(IsOwnImageOnClipboard());
    // A block that claims more payload than it has, a payload whose count does not fit, an index
    // beyond the stated object count, another program's data under format 5: all refused.
    clip.store.formats[platform::kClipboardPrivate].resize(14);
    EXPECT_FALSE(GetClipboardBlock(&got, &gotPayload));
    std::vector<uint8_t> bad = payload;
    bad[12] = 200;
    EXPECT_FALSE(DecodeObjectRef(bad, &back));
    ref.objects = {5};
    EXPECT_FALSE(DecodeObjectRef(EncodeObjectRef(ref), &back));
    clip.store.formats[platform::kClipboardPrivate] = {'D', 'I', 'F', ' ', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetClipboardBlock(&got, nullptr));
    // Text ends in a zero byte.
    EXPECT_EQ(CopyTextToClipboard("abc"), 1);
    EXPECT_EQ(clip.store.formats[platform::kClipboardText], (std::vector<uint8_t>{'a', 'b', 'c', 0}));
}

TEST(Clipboard, PasteAtTheLayerLimitChangesNothingAndSaysSo) {
    TClipboardFixture clip;
    TClipBench b(64, 64, CMangaLayer::kKind8);
    while (b.doc->GetLayerCount() < CMangaEngine::kMaxLayers) testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind1);
    b.Layer()->tiles1.SetPixel(3, 3, 1);
    b.ev.CmdCopy(nullptr);
    const std::string before = b.State();
    b.undo.Clear();
    platform::PushScriptedMessageBoxAnswer(1);
    b.ev.CmdPaste(nullptr);
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_FALSE(b.undo.HasUndo());
    EXPECT_EQ(b.State(), before);
}

}  // namespace

#include "commands/clipboard_document.h"
#include "commands/command_host_test_util.h"

namespace {

TEST(Clipboard, NewDocumentFromTheClipboardTakesTheCopiedResolution) {
    TClipboardFixture clip;
    TClipBench b(100, 80, CMangaLayer::kKind1);
    testing_util::TTestHost host(&b);
    b.Layer()->tiles1.SetPixel(7, 7, 1);
    b.doc->SetDpi(350);
    b.ev.CmdCopy(nullptr);
    host.settings.copyDpi = b.system.copyDpi;
    CmdNewFromClipboard();
    ASSERT_TRUE(host.made);
    EXPECT_EQ(host.madeDpi, 350);
    EXPECT_EQ(host.made->GetActiveLayer()->kind, CMangaLayer::kKind1);
    EXPECT_EQ(host.made->GetActiveLayer()->tiles1.GetPixel(7, 7), 1);
    EXPECT_FALSE(host.madeName.empty());
    clip.store.formats.clear();
    host.made.reset();
    platform::PushScriptedMessageBoxAnswer(1);
    CmdNewFromClipboard();
    EXPECT_FALSE(host.made);
}

}  // namespace
