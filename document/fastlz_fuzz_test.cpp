// Runs the block packer's fuzz entry over truncated and corrupted blocks of every tile size and
// both levels. Under the sanitizers of the test build a read or write outside the exact-size
// buffers the entry uses stops the test, and the entry aborts on a broken round trip.
#include "document/fastlz_fuzz.cpp"

#include <gtest/gtest.h>

#include <vector>

#include "image/random.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes TileLike(size_t n) {
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t band = (i / 300) % 4;
        v[i] = band == 0   ? uint8_t(tavu::DrawRandom())
               : band == 1 ? 0
               : band == 2 ? uint8_t(i % 11)
                           : v[i - 250];
    }
    return v;
}

void Feed(const Bytes& block) {
    LLVMFuzzerTestOneInput(block.data(), block.size());
}

}  // namespace

TEST(FastLzFuzz, DamagedAndTruncatedBlocksAreRefusedInsideTheirBuffers) {
    tavu::SeedRandom(77);
    for (size_t n : {size_t(2048), size_t(16384), size_t(65536)}) {
        const Bytes data = TileLike(n);
        for (int level : {1, 2}) {
            Bytes block(n * 2);
            block.resize(size_t(tavu::FastLzCompressLevel(level, data.data(), int32_t(n), block.data())));
            ASSERT_FALSE(block.empty());

            // Truncations: every length of the small blocks, a spread of lengths of the others.
            const size_t step = block.size() < 4000 ? 1 : block.size() / 300;
            for (size_t len = 0; len < block.size(); len += step) {
                const Bytes cut(block.begin(), block.begin() + ptrdiff_t(len));
                Bytes out(n);
                // A cut at an instruction boundary is a shorter valid block, never the whole tile.
                EXPECT_LT(tavu::FastLzDecompress(cut.data(), int32_t(cut.size()), out.data(), int32_t(n)),
                          int32_t(n));
                Feed(cut);
            }

            // Corruptions: each of the first bytes set to every kind of control value, and random
            // bytes overwritten anywhere.
            for (size_t at = 0; at < 24 && at < block.size(); ++at) {
                for (uint8_t value : {0x00, 0x1F, 0x20, 0x3F, 0xE0, 0xFF}) {
                    Bytes bad = block;
                    bad[at] = value;
                    Feed(bad);
                }
            }
            for (int k = 0; k < 150; ++k) {
                Bytes bad = block;
                for (int j = 0; j < 1 + k % 4; ++j)
                    bad[size_t(tavu::DrawRandom()) * size_t(tavu::DrawRandom()) % bad.size()] =
                        uint8_t(tavu::DrawRandom());
                Feed(bad);
            }
        }
    }
    // Blocks that are nothing but noise, of sizes around the format's edge cases.
    for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(13), size_t(300), size_t(5000)}) {
        Bytes noise(n);
        for (uint8_t& b : noise) b = uint8_t(tavu::DrawRandom());
        Feed(noise);
    }
}
