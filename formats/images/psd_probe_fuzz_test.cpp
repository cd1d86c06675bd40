// The PSD single-image readers' fuzz entry over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput PsdProbeFuzzEntry
#include "formats/images/psd_probe_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(PsdProbeFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("psd_probe", PsdProbeFuzzEntry), 0);
}
