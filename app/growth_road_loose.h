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
    {"AddALargeText", 1.00, 3},
    {"Channels", 1.00, 8},
    {"Cloud", 1.00, 7},
    {"ColourBalance", 1.00, 7},
    {"ColourReduction", 1.00, 5},
    {"CombineAllLayers", 0.95, 0},
    {"ConcentrationLines", 1.00, 6},
    {"ConcentrationLinesInASelectionOnBits", 1.00, 9},
    {"ConvertAScreenTo1Bit", 0.70, 0},
    {"CopyTheCombinedPage", 1.00, 3},
    {"GaussianBlur", 1.00, 11},
    {"GaussianBlurInASelection", 1.00, 6},
    {"Grey", 1.00, 7},
    {"HueSaturationValue", 1.00, 7},
    {"Levels", 1.00, 7},
    {"MosaicOfSinglePixels", 1.00, 6},
    {"MotionBlur", 1.00, 6},
    {"MotionBlurInASelectionOnGrey", 1.00, 7},
    {"NoiseInASelectionOnEmptyBits", 1.00, 6},
    {"NoiseOnAnEmptyLayer", 1.00, 7},
    {"NoiseOnAnEmptyScreenedLayer", 1.00, 7},
    {"NoiseOnBits", 1.00, 8},
    {"PasteIntoASelection", 1.00, 1},
    {"Posterise", 1.00, 7},
    {"RadialBlur", 1.00, 7},
    {"RasterizeALargeText", 1.00, 6},
    {"RasterizeAVectorLayer", 1.00, 13},
    {"SandPattern", 1.00, 7},
    {"SandPatternInASelectionOnGrey", 1.00, 7},
    {"ScriptAddsALayerAndPaintsIt", 1.00, 13},
    {"ScriptBlursALayer", 1.00, 6},
    {"ScriptFillsAnOffscreenImage", 1.00, 6},
    {"ScriptMakesADocumentOfAnImage", 1.00, 5},
    {"ScriptPaintsAnEmptyLayer", 1.00, 7},
    {"ScriptRecordsTheDocument", 1.00, 6},
    {"SpeedLinesInHalftone", 1.00, 8},
    {"ToneCurve", 1.00, 8},
    {"UniFlash", 1.00, 8},
    {"UniFlashOnBits", 1.00, 8},
    };
    for (const TLooseGrowthRoad& row : kRows)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace tavu
