#include "image/streaming_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/simd_level.h"

namespace tavu {
namespace {

// Every width up to 300 from every start within a 16-byte group, at every vector level: the row
// is copied exactly and nothing around it is touched.
TEST(StreamingCopy, CopiesExactlyTheRowAtEveryLevel) {
    std::mt19937 gen(5);
    std::vector<uint32_t> src(320);
    for (auto& p : src) p = gen();
    for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level) {
        SetSimdLevelForTesting(TSimdLevel(level));
        for (int32_t start = 0; start < 4; ++start)
            for (int32_t count = 0; count <= 300; ++count) {
                std::vector<uint32_t> dst(320, 0xDEADBEEFu);
                CopyRowStreaming(dst.data() + start, src.data() + 3, count);
                FinishStreamingCopies();
                for (int32_t i = 0; i < 320; ++i) {
                    const bool inside = i >= start && i < start + count;
                    ASSERT_EQ(dst[size_t(i)], inside ? src[size_t(i - start + 3)] : 0xDEADBEEFu)
                        << "level " << level << " start " << start << " count " << count << " at " << i;
                }
            }
    }
    SetSimdLevelForTesting(TSimdLevel::Avx2);
}

}  // namespace
}  // namespace tavu
