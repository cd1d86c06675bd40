#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <malloc.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/dib_header.h"
#include "platform/dib_qimage.h"
#include "platform/test_app.h"

#if defined(__SANITIZE_ADDRESS__)
#define SORVEL_CLIPBOARD_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVEL_CLIPBOARD_TEST_ASAN 1
#endif
#endif
#ifdef SORVEL_CLIPBOARD_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {
namespace {

// What the C heap hands out now, operator new's blocks and the toolkit's alike.
int64_t HeapInUse() {
#ifdef SORVEL_CLIPBOARD_TEST_ASAN
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
#endif
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A packed DIB as the program writes it: 8 bits with the ink palette (index 0 white) or 1 bit
// with {black, white}, bottom-up.
std::vector<uint8_t> MakeDib(int width, int height, int bitCount, const std::vector<uint8_t>& rowsBottomUp) {
    const int colours = bitCount == 1 ? 2 : 256;
    DibInfoHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = uint16_t(bitCount);
    h.sizeImage = uint32_t(DibRowStride(width, bitCount) * height);
    h.clrUsed = h.clrImportant = uint32_t(colours);
    std::vector<uint8_t> dib(kDibInfoHeaderSize + colours * 4);
    WriteDibInfoHeader(h, dib.data());
    for (int i = 0; i < colours; ++i) {
        const uint8_t v = bitCount == 1 ? uint8_t(i * 255) : uint8_t(255 - i);
        dib[kDibInfoHeaderSize + i * 4] = dib[kDibInfoHeaderSize + i * 4 + 1] =
            dib[kDibInfoHeaderSize + i * 4 + 2] = v;
    }
    dib.insert(dib.end(), rowsBottomUp.begin(), rowsBottomUp.end());
    return dib;
}

class MemoryClipboardTest : public testing::Test {
protected:
    void SetUp() override { SetClipboardStoreForTesting(&store_); }
    void TearDown() override { SetClipboardStoreForTesting(nullptr); }
    MemoryClipboardStore store_;
};

TEST_F(MemoryClipboardTest, ABracketHandsOverOnceAtItsOutermostClose) {
    const std::vector<uint8_t> dib = Bytes("DIB"), marker = Bytes("TAVU marker");
    EXPECT_FALSE(SetClipboardData(kClipboardDib, dib));  // not open
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardDib, dib));
    // The marker is set in a nested bracket, without emptying.
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardPrivate, marker));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(store_.puts, 0);
    std::vector<uint8_t> read;
    EXPECT_TRUE(GetClipboardData(kClipboardDib, read));  // what is pending reads back at once
    EXPECT_EQ(read, dib);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(store_.puts, 1);
    EXPECT_EQ(store_.formats.size(), 2u);
    EXPECT_EQ(store_.formats[kClipboardPrivate], marker);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(GetClipboardData(kClipboardDib, read));  // closed
}

TEST_F(MemoryClipboardTest, SettingWithoutEmptyingKeepsWhatIsThere) {
    store_.formats[kClipboardDib] = Bytes("their picture");
    store_.formats[kClipboardText] = Bytes("text");
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardPrivate, Bytes("empty block")));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(store_.formats.size(), 3u);
    EXPECT_EQ(store_.formats[kClipboardDib], Bytes("their picture"));

    // Emptying drops it all, also for readers inside the bracket; a bracket that sets nothing
    // hands nothing over.
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(EmptyClipboard());
    std::vector<uint8_t> read;
    EXPECT_FALSE(GetClipboardData(kClipboardDib, read));
    EXPECT_FALSE(IsClipboardFormatAvailable(kClipboardDib));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(store_.formats.empty());
    const int puts = store_.puts;
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(store_.puts, puts);
}

TEST(QtClipboard, ProgramDataSurviveAndOtherProgramsSeePictureAndText) {
    EnsureTestApp();
    SetClipboardStoreForTesting(nullptr);
    // An 8-bit ink picture 2 x 2 (bottom row 0, 255; top row 128, 0) and a 1-bit one.
    const std::vector<uint8_t> dib8 = MakeDib(2, 2, 8, {0, 255, 0, 0, 128, 0, 0, 0});
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardDib, dib8));
    ASSERT_TRUE(SetClipboardData(kClipboardPrivate, Bytes(std::string("TAVU\0\0\xFF\0\0\0\0\0", 12))));
    ASSERT_TRUE(SetClipboardData(kClipboardText, Bytes(std::string("#FF0000", 8))));
    ASSERT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard());
    std::vector<uint8_t> read;
    ASSERT_TRUE(GetClipboardData(kClipboardDib, read));
    EXPECT_EQ(read, dib8);
    ASSERT_TRUE(GetClipboardData(kClipboardPrivate, read));
    EXPECT_EQ(read.size(), 12u);
    ASSERT_TRUE(GetClipboardData(kClipboardOemText, read));
    EXPECT_EQ(read, Bytes(std::string("#FF0000", 8)));
    ASSERT_TRUE(CloseClipboard());

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QStringLiteral("#FF0000"));
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(127, 127, 127));  // top-left: index 128
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));  // index 0 is white
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));        // bottom-right: index 255 black
}

// A copied page is hundreds of megabytes: the clipboard keeps the program's bitmap once, as it was
// put, and other programs are offered the picture made from it as they take it.
TEST(QtClipboard, APictureIsHeldOnceAndMadeForOtherProgramsAsTheyTakeIt) {
    EnsureTestApp();
    SetClipboardStoreForTesting(nullptr);
    constexpr int kWidth = 2000, kHeight = 1500;
    DibInfoHeader h;
    h.width = kWidth;
    h.height = kHeight;
    h.bitCount = 32;
    h.sizeImage = uint32_t(kWidth * kHeight * 4);
    std::vector<uint8_t> dib(kDibInfoHeaderSize + h.sizeImage);
    WriteDibInfoHeader(h, dib.data());
    // Rows bottom-up: the picture's top row is the bitmap's last; pixel (x, y) is blue x, green y.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = dib.data() + kDibInfoHeaderSize + (int64_t(kHeight - 1 - y) * kWidth + x) * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 0x40;
            p[3] = 0xFF;
        }
    const std::vector<uint8_t> expected = dib;
    const int64_t before = HeapInUse();
    ASSERT_TRUE(OpenClipboard());
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardDib, std::move(dib)));
    ASSERT_TRUE(CloseClipboard());
    const int64_t bitmap = int64_t(expected.size());
    EXPECT_LE(HeapInUse() - before, bitmap / 5);

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasImage());
    {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{300, 7}, std::pair{kWidth - 1, kHeight - 1}})
            EXPECT_EQ(image.pixel(x, y), qRgba(0x40, y & 0xFF, x & 0xFF, 0xFF)) << x << ", " << y;
    }
    EXPECT_LE(HeapInUse() - before, bitmap / 5);
    ASSERT_TRUE(OpenClipboard());
    std::vector<uint8_t> read;
    ASSERT_TRUE(GetClipboardData(kClipboardDib, read));
    EXPECT_TRUE(read == expected);
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
}

// Another program's picture comes as it offers it, the bytes of each of its types untouched, for the
// program's own readers; its text comes in the program's Shift-JIS.
TEST(QtClipboard, OtherProgramsPicturesAndTextComeAsTheyOfferThem) {
    EnsureTestApp();
    SetClipboardStoreForTesting(nullptr);
    const std::vector<uint8_t> png = Bytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const std::vector<uint8_t> bmp = Bytes(std::string("BM\0\0\0\0", 6));
    auto* offer = new QMimeData;
    offer->setData(QStringLiteral("image/png"), QByteArray(reinterpret_cast<const char*>(png.data()), 16));
    offer->setData(QStringLiteral("image/bmp"), QByteArray(reinterpret_cast<const char*>(bmp.data()), 6));
    QGuiApplication::clipboard()->setMimeData(offer);
    EXPECT_FALSE(IsClipboardFormatAvailable(kClipboardDib));
    EXPECT_FALSE(IsClipboardFormatAvailable(kClipboardPrivate));
    EXPECT_TRUE(GetClipboardFileTypes().empty());  // not open
    ASSERT_TRUE(OpenClipboard());
    const std::vector<std::string> types = GetClipboardFileTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), "image/png"), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), "image/bmp"), types.end());
    std::vector<uint8_t> read;
    ASSERT_TRUE(GetClipboardFileData("image/png", read));
    EXPECT_EQ(read, png);
    ASSERT_TRUE(GetClipboardFileData("image/bmp", read));
    EXPECT_EQ(read, bmp);
    EXPECT_FALSE(GetClipboardFileData("image/jpeg", read));
    EXPECT_FALSE(GetClipboardData(kClipboardDib, read));
    // Emptied within the bracket, nothing is offered any more.
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_TRUE(GetClipboardFileTypes().empty());
    EXPECT_FALSE(GetClipboardFileData("image/png", read));
    ASSERT_TRUE(CloseClipboard());

    // Japanese text of another program comes in Shift-JIS with no converter installed by anyone, and
    // the program's Japanese text reaches other programs whole.
    QGuiApplication::clipboard()->setText(QStringLiteral("あ漢"));
    ASSERT_TRUE(OpenClipboard());
    std::vector<uint8_t> text;
    ASSERT_TRUE(GetClipboardData(kClipboardText, text));
    EXPECT_EQ(text, (std::vector<uint8_t>{0x82, 0xA0, 0x8A, 0xBF, 0}));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(kClipboardText, {0x95, 0x5C, 0x8E, 0x86, 0}));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("表紙"));
}

TEST(DibQImage, ReadsOnlyWhatFitsTheBlock) {
    // A 1-bit picture, 9 pixels wide: rows of 4 bytes; bottom row all black, top row white.
    const std::vector<uint8_t> dib1 = MakeDib(9, 2, 1, {0x00, 0x00, 0, 0, 0xFF, 0x80, 0, 0});
    const QImage image = DibToQImage(dib1.data(), dib1.size());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(8, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
    // Cut short anywhere, it is refused.
    for (size_t cut : {size_t(0), size_t(39), size_t(40), size_t(47), dib1.size() - 1})
        EXPECT_TRUE(DibToQImage(dib1.data(), cut).isNull()) << cut;
    // A palette larger than the bit count allows, or a header that claims more than the block.
    std::vector<uint8_t> bad = dib1;
    StoreLe32(bad.data() + 32, 3);
    EXPECT_TRUE(DibToQImage(bad.data(), bad.size()).isNull());
    bad = dib1;
    StoreLe32(bad.data(), 4096);
    EXPECT_TRUE(DibToQImage(bad.data(), bad.size()).isNull());
}

}  // namespace
}  // namespace platform
