// Writes a 32-bit image as a flat, uncompressed 24-bit Windows bitmap file: bottom-up rows padded
// to 4 bytes, the resolution in pixels per metre, transparency flattened onto white. The headers are
// shared with the writers of 8- and 1-bit files.
#pragma once

#include <cstdint>
#include <string>

#include "image/progress.h"

namespace tavu {

class CFileSeek;
class CImage32;

// The 14-byte file header, the 40-byte information header and, for 8 bits, a grey ramp from black to
// white (for 1 bit: black, white) of a w x h file of 24, 8 or 1 bits per pixel at dpi. False, writing
// nothing, when the file would exceed the format's 32-bit sizes.
bool WriteBmpHeaders(CFileSeek& file, int32_t w, int32_t h, int32_t bits, int32_t dpi);
// Bytes of one row of the file, padded to 4.
int32_t BmpRowBytes(int32_t w, int32_t bits);

// path is Shift-JIS; an existing file is replaced only once the new one is complete. False when the
// image has no pixels, the file would exceed the 32-bit size fields of the format, or a write failed;
// the previous file then stays as it was. Progress is reported per row (paced); when the callback
// answers false (a script's limit or Cancel) the export stops there and nothing is written.
[[nodiscard]] bool SaveBmp24(const CImage32& image, const std::string& path, int32_t dpi,
                             TProgressCallback progress = nullptr);

}  // namespace tavu
