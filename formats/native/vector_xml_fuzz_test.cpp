// The fuzz entry of the vector xml reader over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput VectorXmlFuzzEntry
#include "formats/native/vector_xml_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(VectorXmlFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("vector_xml", VectorXmlFuzzEntry), 0);
}
