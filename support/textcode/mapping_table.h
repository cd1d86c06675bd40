// Constant three-level lookup table from a code of at most 16 bits to a 32-bit value (0 = no mapping).
// Only the populated 32-entry blocks are stored, and blocks may be shared, so the character-set tables
// stay small while a lookup costs three indexed reads.
#pragma once

#include <cstdint>

namespace tavu::textcode {

struct mapping_table {
    // Indexed by bits 15-8 of the code; each non-null entry points to 8 block pointers indexed by
    // bits 7-5, each non-null block holds 32 values indexed by bits 4-0.
    const std::uint32_t* const* level1[256];

    std::uint32_t lookup(std::uint32_t code) const {
        if (code > 0xFFFF) {
            return 0;
        }
        const std::uint32_t* const* level2 = level1[code >> 8];
        if (level2 == nullptr) {
            return 0;
        }
        const std::uint32_t* block = level2[(code >> 5) & 7];
        return block != nullptr ? block[code & 31] : 0;
    }
};

// Number of codes 0-0xFFFF that the table maps.
int count_entries(const mapping_table& table);

}  // namespace tavu::textcode
