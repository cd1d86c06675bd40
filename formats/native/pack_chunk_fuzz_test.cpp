// The chunk file's fuzz entry over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput PackChunkFuzzEntry
#include "formats/native/pack_chunk_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(PackChunkFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("pack_chunk", PackChunkFuzzEntry), 0);
}
