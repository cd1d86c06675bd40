// The PSD layered reader's fuzz entry over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput PsdLayeredFuzzEntry
#include "formats/images/psd_layered_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(PsdLayeredFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("psd_layered", PsdLayeredFuzzEntry), 0);
}
