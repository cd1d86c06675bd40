/*
 * Gives the image core's counter block by forwarding to GetProfileCounters.
 */
#include "image/profile_counters.h"

namespace tavu {

TProfileCountersLA& GetProfileCountersLA() { return GetProfileCounters(); }

}  // namespace tavu
