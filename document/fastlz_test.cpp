#include "document/fastlz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/random.h"

using namespace tavu;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(int level, const Bytes& data) {
    Bytes out(data.size() * 2 + 66);
    const int32_t n = level == 0 ? FastLzCompress(data.data(), int32_t(data.size()), out.data())
                                 : FastLzCompressLevel(level, data.data(), int32_t(data.size()), out.data());
    out.resize(size_t(n));
    return out;
}

// Decompresses into a heap block of exactly `limit` bytes; the answer's size is the result.
Bytes Decompress(const Bytes& block, int32_t limit) {
    Bytes out(static_cast<size_t>(limit));
    const int32_t n = FastLzDecompress(block.data(), int32_t(block.size()), out.data(), limit);
    out.resize(size_t(n));
    return out;
}

// Data shaped like tile pixels: noise, flat runs, short repeats and, in long blocks, repeats of
// material far back (more than 8191 bytes, the level-2 far form).
Bytes TileLike(size_t n, uint32_t seed) {
    SeedRandom(seed);
    Bytes v(n);
    size_t i = 0;
    while (i < n) {
        const int pick = DrawRandom() % 5;
        const size_t len = size_t(1 + DrawRandom() % 600);
        for (size_t k = 0; k < len && i < n; ++k, ++i) {
            if (pick == 0)
                v[i] = uint8_t(DrawRandom());
            else if (pick == 1)
                v[i] = 0;
            else if (pick == 2 && i >= 7)
                v[i] = v[i - 7];
            else if (pick == 3 && i >= 9000)
                v[i] = v[i - 9000 + (k % 3)];
            else
                v[i] = uint8_t(0xC0 + k % 4);
        }
    }
    return v;
}

}  // namespace

TEST(FastLz, WorkedExamples) {
    EXPECT_EQ(Compress(0, {'a', 'b', 'c'}), (Bytes{0x02, 0x61, 0x62, 0x63}));
    EXPECT_TRUE(Compress(0, {}).empty());
    EXPECT_EQ(Decompress({0x02, 0x61, 0x62, 0x63}, 3), (Bytes{'a', 'b', 'c'}));

    // Level by size: 16384 zero bytes at level 1, 65536 at level 2, both starting with a literal
    // run of the first two bytes.
    for (size_t n : {size_t(16384), size_t(65536)}) {
        const Bytes zeros(n, 0);
        const Bytes block = Compress(0, zeros);
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(block[0], n == 16384 ? 0x01 : 0x21) << n;
        EXPECT_LT(block.size(), 1200u) << n;
        EXPECT_EQ(Decompress(block, int32_t(n)), zeros) << n;
        // One byte less room is refused.
        EXPECT_TRUE(Decompress(block, int32_t(n) - 1).empty()) << n;
    }

    // Levels 3 and up are not used: their marker is refused, and cannot be asked of the packer.
    for (uint8_t first : {0x40, 0x60, 0xE0}) EXPECT_TRUE(Decompress({first, 'x'}, 16).empty()) << int(first);
    const Bytes abcd = {'a', 'b', 'c', 'd'};
    Bytes out(16);
    EXPECT_EQ(FastLzCompressLevel(3, abcd.data(), 4, out.data()), 0);
}

// Blocks written by hand from the format: the decoder must read exactly what any other writer of
// the format produces.
TEST(FastLz, DecodesHandWrittenBlocksOfBothLevels) {
    struct Case {
        const char* name;
        Bytes block;
        std::string expect;
    };
    const std::string run300(300, 'z');
    std::string abRun;
    for (int i = 0; i < 267; ++i) abRun += "ab"[i % 2];
    const std::vector<Case> cases = {
        // Level 1: literal "abc", then match t=1 (3 bytes) at distance 3.
        {"level 1 short match", {0x02, 'a', 'b', 'c', 0x20, 0x02}, "abcabc"},
        // Level 1: literal "z", match t=7 with e=253 (262 bytes) at distance 1, then t=7 e=28 (37 bytes).
        {"level 1 long match split", {0x00, 'z', 0xE0, 253, 0x00, 0xE0, 28, 0x00}, run300},
        // Level 2 marker on the first byte; "ab" then a run of 9 + 255 + 3 bytes at distance 2.
        {"level 2 extended length", {0x21, 'a', 'b', 0xE0, 255, 3, 0x01}, "ab" + abRun},
        // Level 2: "xy", then a 3-byte match at distance 2 that overlaps what it produces.
        {"level 2 overlapping match", {0x21, 'x', 'y', 0x20, 0x01}, "xyxyx"},
    };
    for (const Case& c : cases) {
        const Bytes got = Decompress(c.block, 4096);
        EXPECT_EQ(std::string(got.begin(), got.end()), c.expect) << c.name;
    }

    // Level 2 far form: 8200 literal bytes, then a match of 3 bytes f + 8192 = 8200 back
    // (hi 31, d 255, f 8).
    Bytes block;
    std::string expect;
    for (int i = 0; i < 8200; ++i) {
        if (i % 32 == 0) block.push_back(uint8_t(std::min(31, 8200 - i - 1)));
        const uint8_t b = uint8_t('A' + i % 23);
        block.push_back(b);
        expect += char(b);
    }
    block[0] |= 0x20;
    for (uint8_t b : {0x3F, 0xFF, 0x00, 0x08}) block.push_back(b);
    expect += expect.substr(0, 3);
    const Bytes got = Decompress(block, 9000);
    EXPECT_EQ(std::string(got.begin(), got.end()), expect);
}

TEST(FastLz, TileSizedBlocksRoundTripAtBothLevels) {
    for (size_t n : {size_t(2048), size_t(16384), size_t(65536)}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            const Bytes data = TileLike(n, seed * 977 + uint32_t(n));
            for (int level : {1, 2}) {
                const Bytes block = Compress(level, data);
                ASSERT_FALSE(block.empty());
                EXPECT_LE(block.size(), n + n / 32 + 1);
                EXPECT_EQ(block[0] >> 5, level - 1);
                EXPECT_EQ(Decompress(block, int32_t(n)), data) << n << " level " << level;
            }
        }
    }
    // Incompressible noise grows by at most one control byte per 32 bytes.
    SeedRandom(5);
    Bytes noise(16384);
    for (uint8_t& b : noise) b = uint8_t(DrawRandom() >> 3);
    for (int level : {1, 2}) {
        const Bytes block = Compress(level, noise);
        EXPECT_LE(block.size(), noise.size() + noise.size() / 32 + 1);
        EXPECT_EQ(Decompress(block, int32_t(noise.size())), noise);
    }
    // Short inputs, every length across the literal-only and the searching sizes.
    for (size_t n = 1; n <= 80; ++n) {
        const Bytes data = TileLike(n, uint32_t(n));
        for (int level : {1, 2}) EXPECT_EQ(Decompress(Compress(level, data), int32_t(n)), data) << n;
    }
}

TEST(FastLz, LongMatchesAtLevel1AreSplit) {
    // A 1000-byte pattern repeated: matches far longer than 264 bytes at distance 1000.
    Bytes data(16384);
    SeedRandom(9);
    for (size_t i = 0; i < 1000; ++i) data[i] = uint8_t(DrawRandom());
    for (size_t i = 1000; i < data.size(); ++i) data[i] = data[i - 1000];
    const Bytes block = Compress(1, data);
    EXPECT_LT(block.size(), 1300u);
    EXPECT_EQ(Decompress(block, int32_t(data.size())), data);
}

TEST(FastLz, RefusesDamagedInstructions) {
    struct Case {
        const char* name;
        Bytes block;
        int32_t limit;
    };
    Bytes endless = {0x20, 'a', 0xE0};
    endless.resize(1000, 255);
    const std::vector<Case> cases = {
        {"literal run past the input end", {0x05, 'a', 'b'}, 64},
        {"literal run past the output limit", {0x03, 'a', 'b', 'c', 'd'}, 3},
        {"match before the output start", {0x00, 'a', 0x20, 0x01}, 64},
        {"match past the output limit", {0x00, 'a', 0x20, 0x00}, 3},
        {"level 1 length byte missing", {0x00, 'a', 0xE0}, 64},
        {"distance byte missing", {0x00, 'a', 0x20}, 64},
        {"level 2 length bytes missing", {0x20, 'a', 0xE0, 255, 255}, 4096},
        {"level 2 far distance cut short", {0x20, 'a', 0x3F, 0xFF, 0x00}, 64},
        {"level 2 far distance before the start", {0x20, 'a', 0x3F, 0xFF, 0x00, 0x00}, 65536},
        {"level 2 endless length", endless, 65536},
        {"no output room at all", {0x00, 'a'}, 0},
    };
    for (const Case& c : cases) EXPECT_TRUE(Decompress(c.block, c.limit).empty()) << c.name;
    Bytes out(8);
    EXPECT_EQ(FastLzDecompress(nullptr, 0, out.data(), 8), 0);
}
