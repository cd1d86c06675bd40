// One entry of a palette set: an opaque colour and a name. A palette set is an ordered list of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu {

class CMangaPalette {
public:
    // 0xAARRGGBB, always opaque.
    uint32_t color = 0xFF000000;
    // Shift-JIS; may be empty.
    std::string name = "NONAME";

    bool operator==(const CMangaPalette&) const = default;
};

using CPaletteSet = std::vector<CMangaPalette>;

// A colour channel typed by the user or read from a file: the empty text gives 0, a whole decimal
// number is clamped to 0 to 255, anything else is refused (false, out untouched).
bool ParseColorChannel(const std::string& text, uint8_t* out);

}  // namespace tavu
