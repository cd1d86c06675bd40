// The fuzz entry of the svk container reader over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput SvkContainerFuzzEntry
#include "formats/native/svk_container_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(SvkContainerFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("svk_container", SvkContainerFuzzEntry), 0);
}
