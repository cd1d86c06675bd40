// A page-size picture another program puts on the clipboard pastes as a layer of the page, whichever
// type it offers it in: read by the program's own readers, weighed against the memory there is, not
// by a decoder of its own that gives up on a large picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_test_util.h"
#include "document/document_growth.h"
#include "document/manga_layer.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/little_endian.h"
#include "platform/services_message_box.h"
#include "platform/test_memory_limit.h"
#include "platform/test_tools.h"
#include "support/memory_budget.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

using testing_util::TCommandBench;

// A4 at 600 dpi.
constexpr int32_t kWidth = 4961, kHeight = 7016;
constexpr uint32_t kPaper = 0xFF306090u, kCorner = 0xFF00C000u, kFarCorner = 0xFFFF0000u;

// The colour of the picture at (x, y): paper, with a mark in two corners.
uint32_t PictureColour(int32_t x, int32_t y) {
    if (x < 16 && y < 16) return kCorner;
    if (x >= kWidth - 16 && y >= kHeight - 16) return kFarCorner;
    return kPaper;
}

// The picture as an 8-bit RGB PNG file, a little over 100 KB, as another program offers it.
std::vector<uint8_t> PngFile() {
    testtools::ScratchFolder dir;
    const std::string path = dir.Path() + "/page.png";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(kWidth) * 3);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint32_t c = PictureColour(x, y);
                row[size_t(x) * 3] = png_byte(c >> 16);
                row[size_t(x) * 3 + 1] = png_byte(c >> 8);
                row[size_t(x) * 3 + 2] = png_byte(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    std::fclose(file);
    std::vector<uint8_t> bytes;
    return ok && testtools::ReadWholeFile(path, &bytes) ? bytes : std::vector<uint8_t>();
}

// The picture as a 24-bit BMP file: a file header in front of the bitmap, rows bottom-up.
std::vector<uint8_t> BmpFile() {
    const int64_t stride = platform::DibRowStride(kWidth, 24);
    std::vector<uint8_t> file(14 + platform::kDibInfoHeaderSize + size_t(stride) * kHeight, 0);
    file[0] = 'B';
    file[1] = 'M';
    platform::StoreLe32(file.data() + 2, uint32_t(file.size()));
    platform::StoreLe32(file.data() + 10, uint32_t(14 + platform::kDibInfoHeaderSize));
    platform::DibInfoHeader header;
    header.width = kWidth;
    header.height = kHeight;
    header.bitCount = 24;
    header.sizeImage = uint32_t(stride * kHeight);
    platform::WriteDibInfoHeader(header, file.data() + 14);
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = file.data() + 14 + platform::kDibInfoHeaderSize + size_t(kHeight - 1 - y) * size_t(stride);
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t c = PictureColour(x, y);
            row[size_t(x) * 3] = uint8_t(c);
            row[size_t(x) * 3 + 1] = uint8_t(c >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(c >> 16);
        }
    }
    return file;
}

TEST(PastePicture, APageSizePictureOfAnotherProgramPastesInEveryTypeItOffers) {
    struct Offer {
        const char* type;
        std::function<std::vector<uint8_t>()> file;
    };
    const Offer offers[] = {{"image/png", PngFile}, {"image/bmp", BmpFile}};
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.type);
        platform::MemoryClipboardStore store;
        platform::SetClipboardStoreForTesting(&store);
        // What a program offers beside its picture that the program does not read.
        store.files["text/html"] = {'<', 'i', 'm', 'g', '>'};
        store.files[offer.type] = offer.file();
        ASSERT_GT(store.files[offer.type].size(), 1000u);
        TCommandBench b(kWidth, kHeight, CMangaLayer::kKind32);
        platform::ClearShownMessageBoxes();
        // Asked whether to keep the fourth byte of another program's colours: no.
        platform::PushScriptedMessageBoxAnswer(kMessageAnswerNo);
        EXPECT_NE(b.ev.CmdPaste(nullptr), 0u);
        platform::ClearScriptedMessageBoxAnswers();
        platform::SetClipboardStoreForTesting(nullptr);
        ASSERT_EQ(b.doc->GetLayerCount(), 2);
        const CMangaLayer* pasted = b.doc->GetActiveLayer();
        ASSERT_EQ(pasted->kind, CMangaLayer::kKind32);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 15}, std::pair{16, 16}, std::pair{2480, 3508},
                                   std::pair{kWidth - 1, kHeight - 1}})
            EXPECT_EQ(pasted->tiles32.GetPixel(x, y), PictureColour(x, y)) << x << ", " << y;
        EXPECT_EQ(pasted->tiles32.CountTiles(), ((kWidth + 127) / 128) * ((kHeight + 127) / 128));
    }
}

// Where the page, its new layer and what a paste holds meanwhile would not fit the memory the program
// can still have, the paste says so with the memory it needs, at once, and changes nothing.
TEST(PastePicture, APictureTheMachineCannotHoldIsRefusedWithItsSize) {
    platform::MemoryClipboardStore store;
    platform::SetClipboardStoreForTesting(&store);
    store.files["image/png"] = PngFile();
    TCommandBench b(kWidth, kHeight, CMangaLayer::kKind32);
    const std::string before = b.State();
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    platform::test::LimitAllocations(int64_t(64) << 20);
    EXPECT_EQ(b.ev.CmdPaste(nullptr), 0u);
    platform::test::LimitAllocations(0);
    platform::ClearScriptedMessageBoxAnswers();
    platform::SetClipboardStoreForTesting(nullptr);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    const std::string& text = platform::ShownMessageBoxes()[0].text;
    EXPECT_TRUE(IsNotEnoughMemoryText(text)) << text;
    EXPECT_NE(text.find(" MB\n\n"), std::string::npos) << text;
    EXPECT_EQ(b.State(), before);
}

// A picture of w x h in one colour, as another program offers it in the type (PNG, TIFF, BMP or JPEG,
// written by the program's own writers): the bytes of its file.
std::vector<uint8_t> FlatPictureFile(const std::string& type, int32_t w, int32_t h) {
    CImageTile32 grid;
    grid.Resize(w, h);
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c) grid.GetOrCreateTile(c, r)->Fill(kPaper);
    testtools::ScratchFolder dir;
    const std::string path = dir.Path() + "/picture";
    bool saved = false;
    if (type == "image/png") saved = SavePngTiles24(path, grid, nullptr);
    if (type == "image/tiff") saved = SaveTiffTiles24(grid, 600, path, nullptr);
    if (type == "image/bmp") saved = SaveBmpTiles24(grid, path, 0, nullptr);
    if (type == "image/jpeg") {
        CImage32 image(w, h);
        image.Fill(kPaper);
        saved = SaveJpegFile(&image, path, 90);
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(saved && testtools::ReadWholeFile(path, &bytes)) << type;
    return bytes;
}

// The first weighing of a command holds the room to just below its need, as a machine that has only
// that much left; what the process held then is noted.
int gWeighings = 0;
void RoomJustBelowTheNeed(const TGrowthNeed& need) {
    if (gWeighings++ == 0) platform::test::LimitAllocations(need.need - (int64_t(1) << 20));
}

// A paste is weighed with the layer it makes of the picture, and the document's copy of that, from the
// picture's header: where that does not fit, it is refused at once, the picture never decoded and the
// user not asked whether to keep its transparency, whatever form the picture comes in.
TEST(PastePicture, APasteThatCannotBeHeldIsRefusedFromThePicturesHeader) {
    constexpr int32_t kSide = 3000;
    for (const char* type : {"image/png", "image/jpeg"}) {
        SCOPED_TRACE(type);
        platform::MemoryClipboardStore store;
        platform::SetClipboardStoreForTesting(&store);
        store.files[type] = FlatPictureFile(type, kSide, kSide);
        TCommandBench b(1000, 1000, CMangaLayer::kKind32);
        const std::string before = b.State();
        platform::ClearShownMessageBoxes();
        platform::PushScriptedMessageBoxAnswer(kMessageAnswerYes);
        platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
        gWeighings = 0;
        SetGrowthWatch(&RoomJustBelowTheNeed);
        const int64_t held = platform::test::AllocatedBytes();
        platform::test::ResetPeakAllocated();
        EXPECT_EQ(b.ev.CmdPaste(nullptr), 0u);
        const int64_t most = platform::test::PeakAllocatedBytes() - held;
        SetGrowthWatch(nullptr);
        platform::test::LimitAllocations(0);
        platform::ClearScriptedMessageBoxAnswers();
        platform::SetClipboardStoreForTesting(nullptr);
        EXPECT_GE(gWeighings, 1);
        ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
        EXPECT_TRUE(IsNotEnoughMemoryText(platform::ShownMessageBoxes()[0].text))
            << platform::ShownMessageBoxes()[0].text;
        // Nothing of the picture's 36 MB was made.
        EXPECT_LT(most, int64_t(kSide) * kSide);
        EXPECT_EQ(b.State(), before);
    }
}

// A TIFF file of the program's writer whose directory names another compression: one no reader of
// the program takes.
std::vector<uint8_t> CompressedTiff(uint16_t compression) {
    std::vector<uint8_t> file = FlatPictureFile("image/tiff", 64, 32);
    const uint32_t directory = platform::LoadLe32(file.data() + 4);
    const uint16_t entries = platform::LoadLe16(file.data() + directory);
    for (uint16_t i = 0; i < entries; ++i) {
        uint8_t* entry = file.data() + directory + 2 + 12 * i;
        if (platform::LoadLe16(entry) == 259) platform::StoreLe16(entry + 8, compression);
    }
    return file;
}

// A picture on the clipboard that its reader cannot read gets the reason its reader gives, the one
// File > Open shows for the same bytes, not the message of a bitmap of an unknown depth.
TEST(PastePicture, APictureThatCannotBeReadIsToldWithItsReadersReason) {
    struct Case {
        const char* name;
        const char* type;
        const char* extension;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = PngFile();
    ASSERT_GT(cut.size(), 66291u);
    cut.resize(66291);
    std::vector<uint8_t> bmp = FlatPictureFile("image/bmp", 64, 32);
    bmp.resize(100);
    const Case cases[] = {
        {"a PNG cut short", "image/png", ".png", cut},
        {"an LZW TIFF", "image/tiff", ".tiff", CompressedTiff(5)},
        {"a deflate TIFF", "image/tiff", ".tiff", CompressedTiff(8)},
        {"a BMP cut short", "image/bmp", ".bmp", bmp},
    };
    testtools::ScratchFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path() + "/picture" + c.extension;
        {
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
            std::fclose(file);
        }
        CImage32 opened;
        int32_t dpi = 0;
        TakePictureFailure();
        ASSERT_FALSE(LoadImageFile(opened, path, c.extension, &dpi));
        const std::string reason = TakePictureFailure();
        ASSERT_FALSE(reason.empty());

        platform::MemoryClipboardStore store;
        platform::SetClipboardStoreForTesting(&store);
        store.files[c.type] = c.bytes;
        TCommandBench b(200, 200, CMangaLayer::kKind32);
        const std::string before = b.State();
        platform::ClearShownMessageBoxes();
        platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
        EXPECT_EQ(b.ev.CmdPaste(nullptr), 0u);
        platform::ClearScriptedMessageBoxAnswers();
        platform::SetClipboardStoreForTesting(nullptr);
        ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
        const std::string& text = platform::ShownMessageBoxes()[0].text;
        EXPECT_NE(text.find(reason), std::string::npos) << text << " / " << reason;
        EXPECT_EQ(b.State(), before);
    }
}

}  // namespace
}  // namespace tavu
