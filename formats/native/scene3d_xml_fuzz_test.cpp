// The fuzz entry of the scene3d xml reader over its seeds and damaged copies of them.
#define LLVMFuzzerTestOneInput Scene3dXmlFuzzEntry
#include "formats/native/scene3d_xml_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "image/fuzz_test_util.h"

TEST(Scene3dXmlFuzz, SeedsAndDamagedCopiesAreReadSafely) {
    EXPECT_GT(tavu::FeedFuzzSeeds("scene3d_xml", Scene3dXmlFuzzEntry), 0);
}
