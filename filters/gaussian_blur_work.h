// What the Gaussian blurs of 32-bit and 8-bit grids (gaussian_blur_tiles32.h, gaussian_blur_tiles8.h)
// hold while they run beside the grids they read and write (filters/filter_work.h).
#pragma once

#include <cstdint>

#include "filters/filter_work.h"
#include "support/filter_target.h"

namespace tavu {

// The blur of the target on the grid, in place (the destination is the source) or into another
// grid: the grid between the passes and the line buffers of every thread.
int64_t GaussianBlurWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, double sigma, bool inPlace);
// The same with the tiles of the grid between the passes named.
TMemoryUse GaussianBlurWorkUse(const TFilterTarget& target, const TFilterGrid& grid, double sigma, bool inPlace);

}  // namespace tavu
