// Writes a 32-bit image as a flat, uncompressed 24-bit Windows bitmap file: bottom-up rows padded
// to 4 bytes, the resolution in pixels per metre, transparency flattened onto white.
#pragma once

#include <cstdint>
#include <string>

#include "image/progress.h"

namespace tavu {

class CImage32;

// path is Shift-JIS; an existing file is replaced only once the new one is complete. False when the
// image has no pixels, the file would exceed the 32-bit size fields of the format, or a write failed;
// the previous file then stays as it was. Progress is reported per row (paced); a cancel does not
// stop the export.
[[nodiscard]] bool SaveBmp24(const CImage32& image, const std::string& path, int32_t dpi,
                             TProgressCallback progress = nullptr);

}  // namespace tavu
