// The AVX2 build of the line averages. This file alone is compiled for AVX2 (see CMakeLists.txt):
// it includes nothing but the kernel, a template over plain data, so no function compiled here
// can stand in for one of the plain builds.
#include "filters/line_sums_kernel.h"

namespace tavu::linesum {

void AverageTileAvx2(const TJob& job) {
    AverageTile<8>(job);
}

}  // namespace tavu::linesum
