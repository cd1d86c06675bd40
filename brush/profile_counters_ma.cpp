#include "brush/profile_counters_ma.h"

namespace tavu {

TProfileCountersMA& GetProfileCountersMA() {
    static TProfileCountersMA block = [] {
        TProfileCountersMA b;
        b.Reset();
        return b;
    }();
    return block;
}

}  // namespace tavu
