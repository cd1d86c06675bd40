// The fuzz entry of the vector layer file reader over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput VectorLayerFileFuzzEntry
#include "formats/native/vector_layer_file_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(VectorLayerFileFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("vector_layer_file", VectorLayerFileFuzzEntry), 0);
}
