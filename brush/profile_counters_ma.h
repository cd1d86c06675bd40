// The brush engine's block of timing counters, read and reset by the analysis window.
#pragma once

#include "image/profile_counters.h"

namespace tavu {

TProfileCountersMA& GetProfileCountersMA();

}  // namespace tavu
