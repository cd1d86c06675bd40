// Runs the bitmap reader's fuzz entry over truncated and damaged blocks of every depth. Under the
// sanitizers of the test build a read outside the exact-size copy the entry makes stops the test, and
// the entry aborts when an accepted bitmap's rows do not lie inside the block.
#include "support/dib_fuzz.cpp"

#include <gtest/gtest.h>

#include <vector>

#include "image/random.h"
#include "support/dib_test_util.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sample(uint16_t bits, uint32_t compression) {
    tavu::testdib::Spec s;
    s.width = 13;
    s.height = 7;
    s.bits = bits;
    s.compression = compression;
    if (bits <= 8)
        for (uint32_t i = 0; i < (1u << bits); ++i) s.palette.push_back(i * 0x010101u);
    if (compression == platform::kDibBitFields) s.masks = {0xF800, 0x07E0, 0x001F};
    s.rows.resize(size_t(platform::DibRowStride(s.width, bits)) * size_t(s.height));
    for (auto& b : s.rows) b = uint8_t(tavu::DrawRandom());
    return tavu::testdib::Build(s);
}

void Feed(const Bytes& block) {
    LLVMFuzzerTestOneInput(block.data(), block.size());
}

}  // namespace

TEST(DibFuzz, TruncatedAndDamagedBlocksStayInsideTheirBuffers) {
    tavu::SeedRandom(113);
    // The entry lowers the pixel budget for its own run; the tests after this one keep the program's.
    const int64_t budget = tavu::GetPicturePixelBudget();
    const std::vector<std::pair<uint16_t, uint32_t>> kinds = {{1, 0},
                                                              {8, 0},
                                                              {16, 0},
                                                              {16, platform::kDibBitFields},
                                                              {24, 0},
                                                              {32, 0},
                                                              {32, platform::kDibBitFields}};
    for (const auto& [bits, compression] : kinds) {
        const Bytes whole = Sample(bits, compression);
        ASSERT_TRUE(tavu::CDIB(whole.data(), whole.size()).IsValid()) << bits;
        Feed(whole);
        // Every truncation is refused: nothing short of the last row's end is a whole bitmap.
        for (size_t len = 0; len < whole.size(); ++len) {
            const Bytes cut(whole.begin(), whole.begin() + long(len));
            EXPECT_FALSE(tavu::CDIB(cut.data(), cut.size()).IsValid()) << bits << " " << len;
            Feed(cut);
        }
        // Damaged headers: random bytes in the fields, and the fields set to their extremes.
        for (int round = 0; round < 400; ++round) {
            Bytes damaged = whole;
            const size_t at = size_t(tavu::DrawRandom()) % 40;
            damaged[at] = uint8_t(tavu::DrawRandom());
            if (round % 4 == 0) damaged[size_t(tavu::DrawRandom()) % 40] ^= 0x80;
            Feed(damaged);
        }
        for (size_t field : {size_t(4), size_t(8), size_t(32)}) {
            for (uint32_t v : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
                Bytes damaged = whole;
                platform::StoreLe32(damaged.data() + field, v);
                Feed(damaged);
            }
        }
    }
    tavu::SetPicturePixelBudget(budget);
}
