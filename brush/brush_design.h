// The rules of the brush design dialog that need no window: the style list and the brush types it
// stands for, the stepping of the size box, the pressure exponent chosen in the curve box, and the
// check of a brush script before it is installed.
#pragma once

#include <cstdint>
#include <string>

#include "document/brush_info.h"

namespace tavu {

constexpr int32_t kBrushStyleCount = 9;
// The style list index of a brush type; 0 for types the list does not hold (2, 3 and others).
int32_t BrushStyleIndexOfType(int32_t type);
// Gives the brush the type of a style list index (its options reset only when the type changes).
void ApplyBrushStyleIndex(CBrushInfo* brush, int32_t index);
// The next size of the size box's arrows (d = +1 up, -1 down), within [minimum, 500].
double StepBrushSize(double size, int32_t d, double minimum);
// A typed size within [minimum, 500] (the drawing engine's range).
double ClampBrushSize(double size, double minimum);
// The pressure exponent at column x of a curve box w pixels wide: 0.01 to 1 over the left half,
// 1 to 4 over the right.
double PressureControlAt(int32_t x, int32_t w);
// Whether the file loads as a brush script. Until the script host runs scripts here, a script
// loads when it can be read and defines its function main.
bool BrushScriptLoads(const std::string& path);

}  // namespace tavu
