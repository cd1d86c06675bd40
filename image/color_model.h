// Conversions between the colour word 0xAARRGGBB and HSV (doubles and integers) and HLS.
// Conversions to RGB write only the three colour bytes: the alpha byte of the target keeps what
// it held, so callers set alpha themselves. Grey carries the hue -1 in every model, and the
// conversions back treat hue -1 as the mark of grey.
#pragma once

#include <cstdint>

namespace tavu {

// H in degrees 0 <= H < 360 (-1 for grey), S and V 0 to 1. Always true.
bool RgbToHsv(uint32_t colour, double* h, double* s, double* v);
// False, with the colour untouched, when S is 0 and H is not -1.
bool HsvToRgb(double h, double s, double v, uint32_t* colour);

// H in tenths of a degree 0 to 3599 (-1 for grey; 3600 is taken as 0), S 0 to 1000, V the
// largest channel 0 to 255. Both always true.
bool RgbToHsvInt(uint32_t colour, int32_t* h, int32_t* s, int32_t* v);
bool HsvToRgbInt(int32_t h, int32_t s, int32_t v, uint32_t* colour);

// H in degrees (-1 for grey), L and S 0 to 1. Always true.
bool RgbToHls(uint32_t colour, double* h, double* l, double* s);
// False, with the colour untouched, when S is 0 and H is not -1.
bool HlsToRgb(double h, double l, double s, uint32_t* colour);
// One channel of HlsToRgb: the hue (degrees, brought into range once) picks where the channel
// lies between m1 and m2.
double HlsHueToValue(double m1, double m2, double hue);

// R, G and B all 0, whatever the alpha.
bool IsColorBlack(uint32_t colour);

}  // namespace tavu
