// The two blocks of timing counters the analysis window reads once a second and then resets, so that
// every figure it shows is the total of about one second. The blocks are the run-time records of
// image/runtime_info.h under the names of the parts that fill them.
#pragma once

#include "image/runtime_info.h"

namespace tavu {

// The image core's block (polygon and circle scan conversion).
using TProfileCountersLA = TProfileCounters32;
// The brush engine's block (drawing, the windows, brush strokes).
using TProfileCountersMA = TProfileCounters64;

TProfileCountersLA& GetProfileCountersLA();

}  // namespace tavu
