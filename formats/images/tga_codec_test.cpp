// The TGA codec: how the writer cuts rows into run-length packets, how the reader places pixels
// whatever the file's origin, unpacks each depth and expands colour maps, and the result codes of
// damaged files; and the round trip through CImage32.
#include "formats/images/tga_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/images/picture_failure.h"
#include "image/image32.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;

// The packets TgaWriteRleRow writes for one row, as text: "r128 r72" for runs, "w2" for raw packets.
std::string Packets(const std::vector<uint8_t>& row, int32_t bytes) {
    TgaImage record;
    // The row vector holds whole pixels, so its size divided by the pixel size gives the width:
    // 800 bytes at 4 each are 200 pixels.
    TgaInitHeader(&record, row.data(), uint16_t(row.size() / bytes), 1, uint8_t(bytes * 8));
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(TgaWriteRleRow(f, &record, row.data()), kTgaOk);
    std::rewind(f);
    std::string out;
    int header;
    // A packet's header byte keeps its kind in the top bit and its pixel count less one in the low
    // seven bits, so 0xFF is a run of 128 and 0x01 a raw packet of 2.
    while ((header = std::fgetc(f)) != EOF) {
        const int count = (header & 0x7F) + 1;
        out += (out.empty() ? "" : " ") + std::string(header & 0x80 ? "r" : "w") + std::to_string(count);
        // Skipping the pixels lands on the next header. A run stores its pixel once and a raw
        // packet stores them all: at 4 bytes, r72 skips 4 and w2 skips 8.
        std::fseek(f, (header & 0x80 ? 1 : count) * bytes, SEEK_CUR);
    }
    std::fclose(f);
    return out;
}

// Lowest byte first, which is the file's order of blue, green, red, alpha: 0x11223344 becomes 44
// 33 22 11.
std::vector<uint8_t> Pixels32(const std::vector<uint32_t>& colours) {
    std::vector<uint8_t> row;
    for (uint32_t c : colours)
        for (int i = 0; i < 4; ++i) row.push_back(uint8_t(c >> (8 * i)));
    return row;
}

TEST(TgaCodec, RowsAreCutIntoPackets) {
    const uint32_t A = 0x11223344, B = 0x55667788;
    struct Case {
        const char* what;
        std::vector<uint8_t> row;
        int32_t bytes;
        const char* packets;
    };
    // A packet holds at most 128 pixels, hence 128 + 72. For A B B B the raw packet takes A and
    // the first B, and the two left form a run. For A B B only one pixel is left after that, so
    // the raw packet takes it too. At one byte a pixel a run needs three equal pixels, because two
    // would save nothing.
    const Case cases[] = {
        {"200 equal pixels", Pixels32(std::vector<uint32_t>(200, A)), 4, "r128 r72"},
        {"two different", Pixels32({A, B}), 4, "w2"},
        {"one pixel", Pixels32({A}), 4, "w1"},
        {"A B B B: a raw packet takes two", Pixels32({A, B, B, B}), 4, "w2 r2"},
        {"A B B: the last pixel starts no run", Pixels32({A, B, B}), 4, "w3"},
        {"8 bits A A B B B: two equal bytes start no run", {1, 1, 2, 2, 2}, 1, "w2 r3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Packets(c.row, c.bytes), c.packets) << c.what;
}

// A file of one type with the given pixel data after an 18-byte header (and colour map).
std::vector<uint8_t> Tga(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor,
                         const std::vector<uint8_t>& data, uint16_t mapLength = 0, uint8_t mapDepth = 0,
                         uint16_t firstEntry = 0) {
    // Sixteen-bit fields go low byte first: a width of 30000 (0x7530) is written 0x30, 0x75. The
    // ID length is 0, so the data follows the header at once, and a map length above 0 is what
    // declares a colour map.
    std::vector<uint8_t> f = {0,
                              uint8_t(mapLength ? 1 : 0),
                              type,
                              uint8_t(firstEntry),
                              uint8_t(firstEntry >> 8),
                              uint8_t(mapLength),
                              uint8_t(mapLength >> 8),
                              mapDepth,
                              0,
                              0,
                              0,
                              0,
                              uint8_t(w),
                              uint8_t(w >> 8),
                              uint8_t(h),
                              uint8_t(h >> 8),
                              depth,
                              descriptor};
    // Only the header is made from the map arguments. A caller that gives a map length puts the
    // entries themselves at the front of data, before the pixels.
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

struct ReadResult {
    uint8_t code;
    CImage32 image;
};

// Reads the same bytes twice, through the codec for the exact result code and through
// CImage32::LoadTga for the picture, and expects both to agree on success or failure.
ReadResult LoadTgaBytes(const std::vector<uint8_t>& file) {
    ScratchFolder dir;
    const std::string path = dir.Path() + "/t.tga";
    EXPECT_TRUE(WriteWholeFile(path, file));
    ReadResult r;
    // A known 1 x 1 picture stands in the image beforehand, so a test can tell that a refused file
    // left it alone.
    r.image.Resize(1, 1);
    r.image.Fill(0x01020304);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    TgaImage record;
    r.code = TgaRead(&record, f);
    std::fclose(f);
    // LoadTga expands the colour map as well, so the code has to cover this step too for the two
    // outcomes to be comparable.
    if (r.code == kTgaOk && TgaIsColourMapped(&record)) r.code = TgaExpandColourMap(&record);
    TgaFree(&record);
    if (r.code == kTgaOk) EXPECT_TRUE(r.image.LoadTga(path));
    else EXPECT_FALSE(r.image.LoadTga(path));
    return r;
}

TEST(TgaCodec, OriginsDepthsAndColourMaps) {
    // 2 x 2 grey: bottom-left origin (the default) loads upright, a right-to-left file is mirrored back.
    const std::vector<uint8_t> grey = {10, 20, 30, 40};  // file rows: bottom first
    ReadResult r = LoadTgaBytes(Tga(3, 2, 2, 8, 0x00, grey));
    ASSERT_EQ(r.code, kTgaOk);
    // The second file row, 30 and 40, is the top one, so the top left is 30 (0x1E) and the bottom
    // right is 20 (0x14).
    EXPECT_EQ(r.image.GetPixel(0, 0), 0xFF1E1E1Eu);
    EXPECT_EQ(r.image.GetPixel(1, 1), 0xFF141414u);
    // 0x30 sets bits 4 and 5: rows run top to bottom and pixels right to left, so the first file
    // row 10, 20 shows as 20, 10.
    r = LoadTgaBytes(Tga(3, 2, 2, 8, 0x30, grey));
    EXPECT_EQ(r.image.GetPixel(0, 0), 0xFF141414u);
    EXPECT_EQ(r.image.GetPixel(1, 0), 0xFF0A0A0Au);

    // 16 bits: 0x7FFF is (248, 248, 248), opaque.
    r = LoadTgaBytes(Tga(2, 1, 1, 16, 0x20, {0xFF, 0x7F}));
    // Each channel's five bits move up by three, 31 to 248 (0xF8), without filling the low bits.
    // The clear top bit does not make the pixel transparent.
    EXPECT_EQ(r.image.GetPixel(0, 0), 0xFFF8F8F8u);
    // 16-bit grey holds grey and alpha.
    r = LoadTgaBytes(Tga(3, 1, 1, 16, 0x28, {0x40, 0x80}));
    EXPECT_EQ(r.image.GetPixel(0, 0), 0x80404040u);
    // 32 bits keep their alpha.
    r = LoadTgaBytes(Tga(2, 1, 1, 32, 0x28, {1, 2, 3, 4}));
    EXPECT_EQ(r.image.GetPixel(0, 0), 0x04030201u);

    // A colour map of 24-bit entries from index 2 on; index 2 + length is out of range.
    const std::vector<uint8_t> map = {0, 0, 255, 0, 255, 0};  // red, green (blue, green, red order)
    std::vector<uint8_t> mapped = map;
    mapped.insert(mapped.end(), {2, 3});
    // With a first index of 2, pixel values 2 and 3 name the first and second stored entries.
    r = LoadTgaBytes(Tga(1, 2, 1, 8, 0x20, mapped, 2, 24, 2));
    ASSERT_EQ(r.code, kTgaOk);
    EXPECT_EQ(r.image.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(r.image.GetPixel(1, 0), 0xFF00FF00u);
    mapped.back() = 4;
    EXPECT_EQ(LoadTgaBytes(Tga(1, 2, 1, 8, 0x20, mapped, 2, 24, 2)).code, kTgaIndexOutOfRange);
}

TEST(TgaCodec, DamagedFilesGiveTheirCodeAndLeaveTheImage) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint8_t code;
        // The reason when it is not the codec's text of the code.
        const char* reason = nullptr;
    };
    // The run-length cases turn on the count in the packet header: 0x82 makes 3 pixels where the
    // picture has 2, while 0x81 makes 2 of 4 before the data ends. The last case claims 3.6
    // billion bytes of pixels yet must fail as a short file, not for lack of memory.
    const Case cases[] = {
        {"width 0", Tga(2, 0, 1, 24, 0, {1, 2, 3}), kTgaZeroDimensions},
        {"colour-mapped with 24-bit pixels", Tga(1, 1, 1, 24, 0, {0, 0, 0, 1, 2, 3}, 1, 24),
         kTgaBadPixelDepth},
        {"RLE making too many pixels", Tga(10, 2, 1, 24, 0, {0x82, 1, 2, 3}), kTgaCorruptRle},
        {"RLE cut short", Tga(10, 4, 1, 24, 0, {0x81, 1, 2, 3}), kTgaEndOfFile},
        {"raw pixels cut short", Tga(2, 2, 2, 24, 0, {1, 2, 3}), kTgaEndOfFile},
        {"colour-mapped without a map", Tga(1, 1, 1, 8, 0, {0}), kTgaMissingColourMap},
        {"unknown type", Tga(7, 1, 1, 8, 0, {0}), kTgaBadImageType},
        {"no image", Tga(0, 1, 1, 8, 0, {0}), kTgaNoImageData},
        {"map entry of 15 bits", Tga(1, 1, 1, 8, 0, {0, 0, 0}, 1, 15), kTgaBadColourMapDepth},
        {"header cut", {0, 0, 2, 0, 0}, kTgaEndOfFile},
        {"a picture beyond the canvas limits", Tga(2, 40000, 1, 8, 0, {}), kTgaOutOfMemory,
         "the picture's size is outside 1 to 32760 pixels"},
        {"a header claiming more than the file holds", Tga(10, 30000, 30000, 32, 0, {0x7F}), kTgaEndOfFile},
    };
    for (const Case& c : cases) {
        // Takes away a reason left by an earlier load, so that the check below judges this case's
        // own.
        TakePictureFailure();
        const ReadResult r = LoadTgaBytes(c.file);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.image.width, 1) << c.what;
        EXPECT_EQ(r.image.GetPixel(0, 0), 0x01020304u) << c.what;
        // Searched for rather than compared whole, because LoadTga puts "TGA: " before the text.
        EXPECT_NE(TakePictureFailure().find(c.reason ? c.reason : TgaResultText(c.code)), std::string::npos)
            << c.what;
    }
}

TEST(TgaCodec, ImagesRoundTripWithAlphaThroughARunLengthFile) {
    ScratchFolder dir;
    const std::string path = dir.Path() + "/r.tga";
    CImage32 image(150, 3);
    // The 130 equal pixels exceed the 128 of one packet, so the run must be split, and the 20
    // differing ones after them need raw packets. Alpha is below 255 throughout the first part, so
    // losing it would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 150; ++x) image.SetPixel(x, y, x < 130 ? 0x80FF0000u : uint32_t(x * 0x01030507u));
    ASSERT_TRUE(image.SaveTga(path));
    std::vector<uint8_t> f;
    ASSERT_TRUE(ReadWholeFile(path, &f));
    EXPECT_EQ(f[2], 10);     // run-length true colour
    EXPECT_EQ(f[16], 32);    // depth
    EXPECT_EQ(f[17], 0x28);  // top-left origin, 8 alpha bits
    // The file's last 18 bytes are the 17 characters of the signature and one closing byte, which
    // the comparison leaves out.
    EXPECT_EQ(std::string(f.end() - 18, f.end() - 1), "TRUEVISION-XFILE.");
    CImage32 back;
    ASSERT_TRUE(back.LoadTga(path));
    // These stop the test on a wrong size, before the loop reads pixels by the original's
    // coordinates.
    ASSERT_EQ(back.width, 150);
    ASSERT_EQ(back.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 150; ++x) ASSERT_EQ(back.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace tavu
