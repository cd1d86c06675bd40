// TIFF files: what the three writers put in the file, that both readers give it back, how the readers
// take the fields other programs set (resolutions, inverted grey, several strips), and that every
// layout they do not decode is refused with a reason instead of read as garbage.
#include "formats/images/tiff_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "formats/images/picture_failure.h"
#include "image/image1.h"
#include "image/image8.h"
#include "image/parallel_for.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;

// The cast comes before each shift so that a byte of 0x80 or more moved up by 24 stays unsigned.
// There is no bounds check, so callers first assert the file's size.
uint32_t U32(const std::vector<uint8_t>& f, size_t at) {
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
}
uint32_t U16(const std::vector<uint8_t>& f, size_t at) { return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8; }

// A little-endian TIFF built field by field: the directory at 8, then the blobs that entries point
// at. A blob may be filled once every blob's offset is known (an array of strip offsets).
struct TiffBuilder {
    struct Entry {
        // For a field that fits the entry, value is written as it stands; type 3 takes two bytes a
        // value, type 4 four and type 5 eight.
        uint16_t tag, type;
        uint32_t count, value;
        int blob = -1;  // the value is that blob's offset
    };
    struct Blob {
        std::vector<uint8_t> bytes;
        // Runs inside Build, after the offsets were worked out from the blob sizes, so it may
        // overwrite bytes but must not change their number, or every later blob would sit off its
        // offset.
        std::function<void(std::vector<uint8_t>&, const std::vector<uint32_t>& offsets)> fill;
    };
    // Written in this order without sorting; a tag that Set adds lands at the end.
    std::vector<Entry> entries;
    std::vector<Blob> blobs;
    uint32_t nextIfd = 0;

    // The returned index goes into Entry::blob. It stays valid as more blobs are added, while a
    // reference into the vector may not.
    int Add(std::vector<uint8_t> bytes) {
        blobs.push_back({std::move(bytes), nullptr});
        return int(blobs.size()) - 1;
    }
    // The pointer holds only until Set appends an entry, which may move the vector. Cases that use
    // the result unchecked ask for tags GreyFile puts in.
    Entry* Find(uint16_t tag) {
        for (Entry& e : entries)
            if (e.tag == tag) return &e;
        return nullptr;
    }
    // Replaces the whole entry, blob link included: setting tag 273 without a blob drops
    // GreyFile's link to its pixels, and the literal value goes into the file.
    void Set(uint16_t tag, uint16_t type, uint32_t count, uint32_t value, int blob = -1) {
        if (Entry* e = Find(tag)) *e = {tag, type, count, value, blob};
        else entries.push_back({tag, type, count, value, blob});
    }
    std::vector<uint8_t> Build() {
        std::vector<uint32_t> offsets;
        // Header, entry count, entries, then the next-directory offset. GreyFile's seven entries
        // give 8 + 2 + 84 + 4 = 98, where its first blob starts. An empty blob shares its offset
        // with the one after it.
        uint32_t at = uint32_t(8 + 2 + entries.size() * 12 + 4);
        for (const Blob& b : blobs) {
            offsets.push_back(at);
            at += uint32_t(b.bytes.size());
        }
        std::vector<uint8_t> f = {'I', 'I', 42, 0, 8, 0, 0, 0};
        auto put16 = [&](uint32_t v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
        auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
        put16(uint32_t(entries.size()));
        for (const Entry& e : entries) {
            put16(e.tag);
            put16(e.type);
            put32(e.count);
            // The blob's offset takes precedence over value, which is why linked entries can pass
            // 0 there.
            put32(e.blob >= 0 ? offsets[size_t(e.blob)] : e.value);
        }
        put32(nextIfd);
        for (Blob& b : blobs) {
            // By now the offsets list is complete, so a blob can refer to blobs before or after
            // itself.
            if (b.fill) b.fill(b.bytes, offsets);
            f.insert(f.end(), b.bytes.begin(), b.bytes.end());
        }
        return f;
    }
};

// Eight bytes serve either as one RATIONAL, numerator first, or as two neighbouring LONG values
// such as strip offsets.
std::vector<uint8_t> Le32(uint32_t a, uint32_t b) {
    return {uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24),
            uint8_t(b), uint8_t(b >> 8), uint8_t(b >> 16), uint8_t(b >> 24)};
}

// A 4 x 3 grey file, WhiteIsZero, one strip; pixel (x, y) = 10 x + y.
struct GreyFile : TiffBuilder {
    static constexpr int32_t w = 4, h = 3;
    // The values run from 0 to 32 and are all different, so a swapped row or column shows up.
    // Neither rows per strip (278) nor strip byte counts (279) is given, so the plain case also
    // proves that the reader manages without them.
    GreyFile() {
        std::vector<uint8_t> rows;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) rows.push_back(uint8_t(10 * x + y));
        // This is blob 0, an index the case with three strips relies on.
        const int pixels = Add(rows);
        entries = {{256, 4, 1, uint32_t(w)}, {257, 4, 1, uint32_t(h)}, {258, 3, 1, 8}, {259, 3, 1, 1},
                   {262, 3, 1, 0},          {273, 4, 1, 0, pixels},  {277, 3, 1, 1}};
    }
};

TEST(TiffFile, WritersLayOutTheDirectoryAndRowsOfEachDepth) {
    ScratchFolder dir;
    CImageTile32 rgb;
    rgb.Resize(3, 2);
    rgb.SetPixel(0, 0, 0xFF102030);
    rgb.SetPixel(1, 0, 0x80000000);  // half-transparent black over white
    // (2, 0) and the second row are transparent: white.
    ASSERT_TRUE(SaveTiffTiles24(rgb, 300, dir.Path() + "/a.tif", nullptr));
    std::vector<uint8_t> f;
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "/a.tif", &f));
    // Eleven entries end the directory at 8 + 2 + 132 + 4 = 146. The three bit depths take 6 bytes
    // up to 152 and the two resolutions 16 more up to 168, where the 18 pixel bytes begin.
    ASSERT_EQ(f.size(), 168u + 3 * 2 * 3);
    EXPECT_EQ(U32(f, 4), 8u);
    EXPECT_EQ(U16(f, 8), 11u);
    // Entries in ascending tag order: tag, type, count, value.
    const uint32_t expected[11][4] = {{256, 4, 1, 3},   {257, 4, 1, 2},   {258, 3, 3, 146}, {259, 3, 1, 1},
                                      {262, 3, 1, 2},   {273, 4, 1, 168}, {277, 3, 1, 3},   {279, 4, 1, 18},
                                      {282, 5, 1, 152}, {283, 5, 1, 160}, {296, 3, 1, 2}};
    for (int i = 0; i < 11; ++i) {
        // Skips the 8-byte header and the 2-byte entry count.
        const size_t at = 10 + 12 * size_t(i);
        EXPECT_EQ(U16(f, at), expected[i][0]);
        EXPECT_EQ(U16(f, at + 2), expected[i][1]) << expected[i][0];
        EXPECT_EQ(U32(f, at + 4), expected[i][2]) << expected[i][0];
        EXPECT_EQ(U32(f, at + 8), expected[i][3]) << expected[i][0];
    }
    // 142 is 10 + 11 * 12, the field after the last entry; zero there ends the chain of
    // directories.
    EXPECT_EQ(U32(f, 142), 0u);
    EXPECT_EQ(U16(f, 146), 8u);
    // The resolution is a fraction, 300 over 1.
    EXPECT_EQ(U32(f, 152), 300u);
    EXPECT_EQ(U32(f, 156), 1u);
    // Bytes go out as red, green, blue. Black at alpha 128 over white leaves 255 - 128 = 127 in
    // each channel.
    const std::vector<uint8_t> pixels(f.begin() + 168, f.end());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0x10, 0x20, 0x30, 127, 127, 127, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255}));

    // 1 bit, 11 pixels: two bytes a row, the leftmost pixel in the top bit, no further padding.
    CImageTile1 bits;
    bits.Resize(11, 2);
    bits.SetPixel(0, 0, 1);
    bits.SetPixel(10, 1, 1);
    ASSERT_TRUE(SaveTiffTiles1(bits, 600, dir.Path() + "/b.tif", nullptr));
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "/b.tif", &f));
    // Six bytes less than at 24 bits: a single bit depth fits inside its entry, so no array
    // follows the directory.
    ASSERT_EQ(f.size(), 162u + 4);
    EXPECT_EQ(U32(f, 10 + 5 * 12 + 8), 162u);  // strip offset
    EXPECT_EQ(U32(f, 10 + 7 * 12 + 8), 4u);    // strip bytes
    EXPECT_EQ(U16(f, 10 + 4 * 12 + 8), 0u);    // WhiteIsZero
    // Pixel 10 of the second row is the third from the left in its second byte, hence 0x80 >> 2 =
    // 0x20.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 162, f.end()), (std::vector<uint8_t>{0x80, 0, 0, 0x20}));
}

TEST(TiffFile, EveryDepthReadsBackThroughBothReaders) {
    ScratchFolder dir;
    CImageTile32 rgb;
    rgb.Resize(130, 5);  // two tile columns
    // One opaque pixel per column, with its x in the red byte; 129 still fits. All others stay
    // transparent.
    for (int x = 0; x < 130; ++x) rgb.SetPixel(x, x % 5, 0xFF000000u | uint32_t(x) << 16 | 0x4080);
    // Alpha 0 with a colour beneath it: the colour must not leak into the file, so white is
    // expected back.
    rgb.SetPixel(1, 4, 0x00123456);
    CImageTile8 grey;
    grey.Resize(13, 4);
    for (int x = 0; x < 13; ++x) grey.SetPixel(x, x % 4, uint8_t(20 * x));
    CImageTile1 bits;
    bits.Resize(13, 4);
    // Thirteen pixels leave three padding bits in each row's second byte, which must not turn into
    // pixels.
    for (int x = 0; x < 13; x += 3) bits.SetPixel(x, x % 4, 1);
    ASSERT_TRUE(SaveTiffTiles24(rgb, 720, dir.Path() + "/24.tif", nullptr));
    ASSERT_TRUE(SaveTiffTiles8(grey, 350, dir.Path() + "/8.tif", nullptr));
    ASSERT_TRUE(SaveTiffTiles1(bits, 96, dir.Path() + "/1.tif", nullptr));

    CImageTile32 t32;
    CImageTile8 t8;
    CImageTile1 t1;
    // 600 differs from all three saved resolutions, so a reader that left it alone would be
    // noticed.
    int32_t dpi = 600, depth = 0;
    ASSERT_TRUE(ReadTiff(&t32, &t8, &t1, &dpi, &depth, dir.Path() + "/24.tif", nullptr));
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(dpi, 720);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 130; ++x) {
            const uint32_t p = rgb.GetPixel(x, y);
            const uint32_t expected = p >> 24 == 255 ? p : 0xFFFFFFFFu;  // transparent pixels over white
            ASSERT_EQ(t32.GetPixel(x, y), expected) << x << "," << y;
        }
    CImage32 i32;
    CImage8 i8;
    CImage1 i1;
    ASSERT_TRUE(ReadTiffImage(&i32, &i8, &i1, &dpi, &depth, dir.Path() + "/8.tif", nullptr));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(dpi, 350);
    ASSERT_TRUE(ReadTiff(&t32, &t8, &t1, &dpi, &depth, dir.Path() + "/8.tif", nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 13; ++x) {
            EXPECT_EQ(i8.GetPixel(x, y), grey.GetPixel(x, y));
            EXPECT_EQ(t8.GetPixel(x, y), grey.GetPixel(x, y));
        }
    // White stays unallocated in the tiled plane.
    EXPECT_EQ(t8.CountTiles(), 1);
    // The same dpi and depth variables are reused, so each read has to replace what the one before
    // it left.
    ASSERT_TRUE(ReadTiffImage(&i32, &i8, &i1, &dpi, &depth, dir.Path() + "/1.tif", nullptr));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(dpi, 96);
    ASSERT_TRUE(ReadTiff(&t32, &t8, &t1, &dpi, &depth, dir.Path() + "/1.tif", nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 13; ++x) {
            EXPECT_EQ(i1.GetPixel(x, y), bits.GetPixel(x, y));
            EXPECT_EQ(t1.GetPixel(x, y), bits.GetPixel(x, y));
        }
    // A depth whose target is missing is refused.
    EXPECT_FALSE(ReadTiff(&t32, nullptr, &t1, &dpi, &depth, dir.Path() + "/8.tif", nullptr));
    // The file itself is valid; the refusal comes from the null plane8 alone.
    EXPECT_EQ(TakePictureFailure(), "TIFF: the picture's depth cannot be read here");
}

// Each case alters a fresh GreyFile, reads its bytes into a plain image checked against the
// formula, then reads the same bytes from disk into a tiled plane that must match that image.
TEST(TiffFile, ResolutionsInvertedGreyFieldTypesAndStripsOfOtherPrograms) {
    struct Case {
        const char* what;
        std::function<void(GreyFile&)> change;
        // 600 is also what the caller passes in, so it stands for a resolution the reader left
        // unchanged.
        int32_t dpi;
        bool inverted;
    };
    auto resolution = [](uint32_t xn, uint32_t xd, uint32_t yn, uint32_t yd) {
        // Captured by value, since the numbers must outlive the call that made this function.
        return [=](GreyFile& g) {
            g.Set(282, 5, 1, 0, g.Add(Le32(xn, xd)));
            g.Set(283, 5, 1, 0, g.Add(Le32(yn, yd)));
        };
    };
    const Case cases[] = {
        {"plain", [](GreyFile&) {}, 600, false},
        {"X 300 then Y 72: Y wins", resolution(300, 1, 72, 1), 72, false},
        {"denominator 0 ignored", resolution(300, 0, 300, 0), 600, false},
        {"720/2", resolution(720, 2, 720, 2), 360, false},
        {"centimetres are not converted", [&](GreyFile& g) { resolution(118, 1, 118, 1)(g), g.Set(296, 3, 1, 3); },
         118, false},
        {"BlackIsZero inverts", [](GreyFile& g) { g.Set(262, 3, 1, 1); }, 600, true},
        {"width as SHORT", [](GreyFile& g) { g.Find(256)->type = 3; }, 600, false},
        {"a next directory is ignored", [](GreyFile& g) { g.nextIfd = 8; }, 600, false},
        {"three strips of one row, stored last row first",
         [](GreyFile& g) {
             // A copy, because the Add calls below may move the blobs.
             std::vector<uint8_t> rows = g.blobs[0].bytes, reversed;
             for (int32_t y = GreyFile::h - 1; y >= 0; --y)
                 reversed.insert(reversed.end(), rows.begin() + 4 * y, rows.begin() + 4 * y + 4);
             const int pixels = g.Add(reversed);
             // Three LONG offsets, sized now because Build places blobs by size and fills them
             // later.
             const int table = g.Add(std::vector<uint8_t>(12));
             g.blobs[size_t(table)].fill = [pixels](std::vector<uint8_t>& t, const std::vector<uint32_t>& at) {
                 const uint32_t base = at[size_t(pixels)];
                 // Row 0 was stored last. With eight entries the pixels start at 110, so the table
                 // reads 118, 114, 110; the second half of b is padding that is not copied.
                 const std::vector<uint8_t> a = Le32(base + 8, base + 4), b = Le32(base, 0);
                 std::copy(a.begin(), a.end(), t.begin());
                 std::copy(b.begin(), b.begin() + 4, t.begin() + 8);
             };
             g.Set(273, 4, 3, 0, table);
             g.Set(278, 3, 1, 1);
             // Emptied rather than erased, which keeps the other blob indices right while leaving
             // only the reversed rows to read.
             g.blobs[0].bytes.clear();
         },
         600, false},
    };
    ScratchFolder dir;
    const std::string path = dir.Path() + "/g.tif";
    for (const Case& c : cases) {
        GreyFile g;
        c.change(g);
        const std::vector<uint8_t> file = g.Build();
        CImage8 image;
        int32_t dpi = 600, depth = 0;
        ASSERT_TRUE(ReadTiffImageData(file.data(), file.size(), nullptr, &image, nullptr, &dpi, &depth, nullptr))
            << c.what << ": " << TakePictureFailure();
        EXPECT_EQ(depth, 8) << c.what;
        EXPECT_EQ(dpi, c.dpi) << c.what;
        for (int y = 0; y < GreyFile::h; ++y)
            for (int x = 0; x < GreyFile::w; ++x)
                EXPECT_EQ(image.GetPixel(x, y), c.inverted ? 255 - (10 * x + y) : 10 * x + y) << c.what;
        // The same from the file, read a range at a time, on one worker thread and on several.
        ASSERT_TRUE(WriteWholeFile(path, file));
        for (const int32_t threads : {1, 3}) {
            SetWorkerThreadCount(threads);
            CImageTile8 plane;
            int32_t fileDpi = 600;
            ASSERT_TRUE(ReadTiff(nullptr, &plane, nullptr, &fileDpi, &depth, path, nullptr)) << c.what;
            EXPECT_EQ(fileDpi, c.dpi) << c.what;
            for (int y = 0; y < GreyFile::h; ++y)
                for (int x = 0; x < GreyFile::w; ++x)
                    EXPECT_EQ(plane.GetPixel(x, y), image.GetPixel(x, y)) << c.what << " on " << threads;
        }
        // The thread count outlives the loop, so it is set back for whatever runs next.
        SetWorkerThreadCount(1);
    }
}

// A page of many bands holds its pixels when read on one worker thread and on several, and each
// tile row is handed over once.
TEST(TiffFile, BandsReadOnSeveralThreadsGiveWhatOneThreadReads) {
    ScratchFolder dir;
    CImageTile32 page;
    page.Resize(300, 700);
    // The largest sum, 299 * 131 + 699 * 7919 = 5574550, stays below the alpha byte, and no two
    // pixels share a colour, so a misplaced band cannot pass unnoticed.
    for (int32_t y = 0; y < 700; ++y)
        for (int32_t x = 0; x < 300; ++x) page.SetPixel(x, y, 0xFF000000u | uint32_t(x * 131 + y * 7919));
    const std::string path = dir.Path() + "/p.tif";
    ASSERT_TRUE(SaveTiffTiles24(page, 600, path, nullptr));
    CImageTile32 read[2];
    for (int i = 0; i < 2; ++i) {
        SetWorkerThreadCount(i == 0 ? 1 : 4);
        // Atomic because worker threads may report rows at the same time. The 700 rows make six
        // tile rows; a count of 0 would mean a row missed, 2 one repeated.
        std::vector<std::atomic<int>> done(6);
        int32_t dpi = 0, depth = 0;
        ASSERT_TRUE(ReadTiff(&read[i], nullptr, nullptr, &dpi, &depth, path, nullptr,
                             [&](int32_t row) { ++done[size_t(row)]; }));
        for (const auto& n : done) EXPECT_EQ(n.load(), 1);
    }
    SetWorkerThreadCount(1);
    // Both results are compared with the source page, not with each other, so an error common to
    // both still fails.
    for (int i = 0; i < 2; ++i)
        for (int32_t y = 0; y < 700; ++y)
            for (int32_t x = 0; x < 300; ++x) ASSERT_EQ(read[i].GetPixel(x, y), page.GetPixel(x, y)) << x << "," << y;
}

TEST(TiffFile, LayoutsThatAreNotDecodedAreRefusedWithAReason) {
    struct Case {
        const char* what;
        // Applied before Build, to change a directory entry; bytes is applied to the finished
        // file, for damage the builder cannot express.
        std::function<void(GreyFile&)> field;
        std::function<void(std::vector<uint8_t>&)> bytes;
        const char* reason;
    };
    auto set = [](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        return [=](GreyFile& g) { g.Set(tag, type, count, value); };
    };
    auto none = [](GreyFile&) {};
    // The unaltered file is 98 + 12 = 110 bytes: dropping one loses the last pixel, and cutting to
    // 40 ends inside the third entry.
    const Case cases[] = {
        {"big-endian", none, [](std::vector<uint8_t>& f) { f[0] = f[1] = 'M'; }, "big-endian"},
        {"directory elsewhere", none, [](std::vector<uint8_t>& f) { f[4] = 9; }, "directory"},
        {"LZW", set(259, 3, 1, 5), nullptr, "LZW"},
        {"PackBits", set(259, 3, 1, 32773), nullptr, "PackBits"},
        {"palette", set(262, 3, 1, 3), nullptr, "palette"},
        {"planes apart", set(284, 3, 1, 2), nullptr, "planes"},
        {"16 bits", set(258, 3, 1, 16), nullptr, "16 bits"},
        {"RGBA", set(277, 3, 1, 4), nullptr, "four samples"},
        {"no strip", [](GreyFile& g) { g.Find(273)->tag = 274; }, nullptr, "no image data"},
        {"zero width", set(256, 4, 1, 0), nullptr, "size"},
        {"huge height", set(257, 4, 1, 0x80000000u), nullptr, "size"},
        {"rows past the end", none, [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }, "cut short"},
        {"strip offset past the end", set(273, 4, 1, 0x7FFFFFF0u), nullptr, "cut short"},
        {"directory cut", none, [](std::vector<uint8_t>& f) { f.resize(40); }, "cut short"},
    };
    for (const Case& c : cases) {
        GreyFile g;
        c.field(g);
        std::vector<uint8_t> file = g.Build();
        if (c.bytes) c.bytes(file);
        // The size and fill differ from the 4 x 3 file, so a refused read that had resized or
        // written the image would be seen below.
        CImage8 image(2, 2);
        image.Fill(7);
        int32_t dpi = 600, depth = -1;
        // Discards a reason left by an earlier read, which could otherwise satisfy the check on
        // this one.
        TakePictureFailure();
        EXPECT_FALSE(ReadTiffImageData(file.data(), file.size(), nullptr, &image, nullptr, &dpi, &depth, nullptr))
            << c.what;
        const std::string reason = TakePictureFailure();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(image.width, 2) << c.what;
        EXPECT_EQ(image.GetPixel(1, 1), 7) << c.what;
        EXPECT_EQ(dpi, 600) << c.what;
    }
}

}  // namespace
}  // namespace tavu
