// The pixel streams' fuzz entry over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput PixelStreamsFuzzEntry
#include "formats/native/pixel_streams_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(PixelStreamsFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("pixel_streams", PixelStreamsFuzzEntry), 0);
}
