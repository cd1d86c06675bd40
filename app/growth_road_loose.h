// Rows of the growth table whose weighing does not yet lie within the table's bounds, with the
// bounds each keeps meanwhile. Most are weighed in plain bytes and still carry the flat charge for the
// tile memory's large blocks and a page of histogram counters, which a small command never takes; the
// pastes also count copies they give back before they make the next; two take a little more than
// they weigh. Every row here is still refused just below its need, done just above it, and never
// ended by the kernel; a row leaves this list once its weighing is counted as its tiles come.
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
    {"CombineAllFlatLayers", 0.80, 0},
    {"ConvertA32BitLayerTo8Bits", 1.00, 1},
    {"ConvertAFlat32BitLayerTo8Bits", 1.00, 3},
    {"ConvertAScreenTo1Bit", 0.85, 0},
    {"CopyTheCombinedPage", 1.00, 3},
    {"PasteIntoASelection", 1.00, 1},
    };
    for (const TLooseGrowthRoad& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace tavu
