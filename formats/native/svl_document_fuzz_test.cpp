// The fuzz entry of the svl document reader over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput SvlDocumentFuzzEntry
#include "formats/native/svl_document_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(SvlDocumentFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("svl_document", SvlDocumentFuzzEntry), 0);
}
