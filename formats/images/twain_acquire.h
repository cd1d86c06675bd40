// One picture from a scanner, at the depth the program keeps it: a 1-bit scan becomes a 1-bit
// image, a grey one an 8-bit image, a colour one a 32-bit image.
#pragma once

#include <cstdint>

namespace tavu {

class CImage1;
class CImage8;
class CImage32;

// Fills one of the three images and answers true; depth takes 1, 8 or 32 (0 when nothing was
// delivered) and dpi the scan's resolution, at least 10. Without any scanner (no scanner system, or
// one that knows no device) it says that no scanner was found; a cancelled source choice or a depth
// the program cannot keep answer false silently; a failed scan says so first.
bool AcquireTwainImage(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth, int32_t* dpi);

}  // namespace tavu
