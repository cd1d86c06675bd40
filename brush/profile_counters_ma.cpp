/*
 * Passes on the reference from GetProfileCounters64 and holds no counters itself.
 */
#include "brush/profile_counters_ma.h"

namespace tavu {

TProfileCountersMA& GetProfileCountersMA() { return GetProfileCounters64(); }

}  // namespace tavu
