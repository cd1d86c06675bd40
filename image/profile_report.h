// What the analysis window lists of the two counter blocks: rows of its grid by number, each with
// the counter's name and its figure for the period since the blocks' last reset.
#pragma once

#include <cstdint>
#include <vector>

#include "image/profile_counters.h"

namespace tavu {

struct TProfileRow {
    int row;
    const char* name;
    int64_t value;
};

// The 25 rows in grid order; now is the millisecond clock, for the one rate per second.
std::vector<TProfileRow> ProfileRows(const TProfileCountersMA& ma, const TProfileCountersLA& la, uint32_t now);

}  // namespace tavu
