// Writes a 32-bit image as a flat, uncompressed 24-bit Windows bitmap file: bottom-up rows padded
// to 4 bytes, the resolution in pixels per metre, transparency flattened onto white.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tavu {

class CImage32;

// Told after each row written: rows done so far (0 after the first) and the number of rows. The export
// does not stop early; the caller passes the rows on to its progress report.
using TBmpRowReport = std::function<void(int32_t done, int32_t total)>;

// path is Shift-JIS; an existing file is replaced only once the new one is complete. False when the
// image has no pixels, the file would exceed the 32-bit size fields of the format, or a write failed;
// the previous file then stays as it was.
[[nodiscard]] bool SaveBmp24(const CImage32& image, const std::string& path, int32_t dpi,
                             const TBmpRowReport& rowReport = nullptr);

}  // namespace tavu
