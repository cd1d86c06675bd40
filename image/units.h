// Conversions between pixels, inches, centimetres and pixels per metre through a resolution in
// dots per inch.
#pragma once

#include <cstdint>

namespace tavu {

double InchToPixel(double v, int32_t dpi);
double CmToPixel(double v, int32_t dpi);
// Both give 0 for a resolution of 0.
double PixelToInch(double v, int32_t dpi);
double PixelToCm(double v, int32_t dpi);

// Resolution in pixels per metre (bitmap headers) to dots per inch and back, rounded halves away
// from zero: 2835 gives 72 and 72 gives 2835.
int32_t PpmToDpi(int32_t ppm);
int32_t DpiToPpm(int32_t dpi);

}  // namespace tavu
