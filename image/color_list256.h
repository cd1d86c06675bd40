// A list of at most 256 colour words, where the colour-reduction filter gathers its palette.
#pragma once

#include <cstdint>

namespace tavu {

struct TColorList256 {
    static constexpr int32_t kCapacity = 256;

    uint32_t colors[kCapacity];
    int32_t count = 0;

    TColorList256() { Clear(); }

    void Clear() { count = 0; }
    // Index of the first entry equal to `color`, or -1.
    int32_t IndexOf(uint32_t color) const;
    // Stores at the end; does nothing when the list is full.
    void Append(uint32_t color);
    // Appends a colour that is not yet in the list and answers true; answers false and changes
    // nothing when it is present already or when the list is full.
    bool AddUnique(uint32_t color);
};

}  // namespace tavu
