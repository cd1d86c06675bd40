#include "image/profile_counters.h"

#include "image/time_ms.h"

namespace tavu {

template <int N>
void TProfileCounters<N>::Reset() {
    Reset(GetTimeMs());
}

template struct TProfileCounters<32>;
template struct TProfileCounters<64>;

TProfileCountersLA& GetProfileCountersLA() {
    static TProfileCountersLA block = [] {
        TProfileCountersLA b;
        b.Reset();
        return b;
    }();
    return block;
}

}  // namespace tavu
