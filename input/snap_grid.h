// Rounding of the points of shape tools to whole pixels, to the grid or to the centimetre and
// millimetre rulers of the snap model's shape mode.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaAlign;
class CMangaSystem;

// value rounded to the nearest multiple of step, worked in thousandths of a pixel; a remainder of
// exactly half a step rounds toward minus infinity. Negative values round to the same grid as
// positive ones. A step below a thousandth of a pixel (or not finite) is refused: the value only
// goes to the nearest whole pixel.
double SnapToStep(double value, double step);

// Nothing is written without the snap model or the settings. Otherwise the point goes to the
// nearest whole pixel, then to the grid (shape mode 1 with the grid's snap switch on, in pixels or
// centimetres at dpi) or to the ruler's steps (shape mode 2: 1 cm, 3: 1 mm, always).
void SnapPointToGrid(const CMangaAlign* align, const CMangaSystem* settings, int32_t dpi, double x, double y,
                     double* outX, double* outY);

}  // namespace tavu
