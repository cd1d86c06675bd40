// Rows of the growth table whose weighing does not yet lie within the table's bounds, with the bounds
// each keeps meanwhile. Concentration lines drawn with a seed of the clock now and then make one tile
// more than a large block holds, which is weighed whole as a huge page would back it and which the
// system may back with small pages instead. Every row here is still refused just below its need,
// done just above it, and never ended by the kernel.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

struct TLooseGrowthRoad {
    const char* name;
    // The least the weighing may be of the peak it measures.
    double least;
    // What the weighing may lie above a quarter over that peak, in MB.
    int64_t overMB;
};

inline const TLooseGrowthRoad* LooseGrowthRoad(const std::string& name) {
    static const TLooseGrowthRoad kRows[] = {
    {"ConcentrationLinesInASelectionOnBits", 1.00, 2},
    };
    for (const TLooseGrowthRoad& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace tavu
