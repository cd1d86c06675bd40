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
#include "document/manga_layer.h"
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

}  // namespace
}  // namespace tavu
