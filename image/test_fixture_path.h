// Where a test finds the files it reads (fixtures, seeds, scripts): beside it in the source tree. The
// build tells each test program that uses fixtures its source folder (SORVEL_TEST_FOLDER, see
// sorvel_test_fixtures in cmake/Sorvel.cmake), so the tests pass whatever folder they run in.
#pragma once

#include <string>

namespace tavu {

// A path below the test program's source folder, e.g. "testdata/cube.obj".
inline std::string TestFixturePath(const std::string& relative) {
    return std::string(SORVEL_TEST_FOLDER) + "/" + relative;
}

}  // namespace tavu
