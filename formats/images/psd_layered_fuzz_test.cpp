// The PSD layered reader's fuzz entry over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput PsdLayeredFuzzEntry
#include "formats/images/psd_layered_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(PsdLayeredFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    // The entry lowers the picture budget for the whole process, as a fuzz target may.
    const int64_t saved = tavu::GetPicturePixelBudget();
    EXPECT_GT(tavu::FeedFuzzSeeds("psd_layered", PsdLayeredFuzzEntry), 0);
    tavu::SetPicturePixelBudget(saved);
}
