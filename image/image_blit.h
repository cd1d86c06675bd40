// Blits between plain images of different depths. The same-depth blits are members of CImage32,
// CImage8 and CImage1.
#pragma once

#include <cstdint>

#include "image/blt_info.h"
#include "image/image1.h"
#include "image/image8.h"

namespace tavu {

// Clipped like the same-depth blits; each row goes to BltSpan1To8, which in mode 0 writes 255 for
// every set source bit and 0 for every clear one (other modes write nothing).
bool BltRect1ToImage8(const TBltInfo8& info, CImage8* dest, int32_t dx, int32_t dy, const CImage1& source,
                      int32_t sx, int32_t sy, int32_t w, int32_t h);
// Turns rendered 1-bit text into an 8-bit mask.
bool BltImage1ToImage8(const TBltInfo8& info, CImage8* dest, int32_t dx, int32_t dy, const CImage1& source);

}  // namespace tavu
