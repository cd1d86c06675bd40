// The fixed arithmetic between Shift-JIS and JIS X 0208 codes: each Shift-JIS lead byte (0x81-0x9F,
// 0xE0-0xEF) covers two JIS rows; EUC-JP is the JIS code + 0x8080.
#pragma once

#include <cstdint>

namespace tavu::textcode {

// JIS code (row << 8 | cell) of a Shift-JIS pair; the pair must have a lead byte and a valid trail byte.
// Lead bytes 0xF0-0xFC give rows beyond 0x7E.
inline std::uint32_t sjis_to_jis(unsigned lead, unsigned trail) {
    if (lead >= 0xE0) {
        lead -= 0x40;
    }
    unsigned row = (lead - 0x81) * 2 + 0x21;
    if (trail >= 0x9F) {
        return ((row + 1) << 8) | (trail - 0x7E);
    }
    return (row << 8) | (trail - 0x1F - (trail >= 0x80 ? 1 : 0));
}

inline bool is_jis_row_or_cell(unsigned b) {
    return b >= 0x21 && b <= 0x7E;
}

// Shift-JIS code of a JIS code, or 0 when its row or cell lies outside 0x21-0x7E (such bytes carry no
// JIS X 0208 character, and the arithmetic would turn them into unrelated bytes, ASCII included).
inline std::uint32_t jis_to_sjis(std::uint32_t jis) {
    unsigned row = (jis >> 8) & 0xFF;
    unsigned cell = jis & 0xFF;
    if (!is_jis_row_or_cell(row) || !is_jis_row_or_cell(cell) || jis > 0xFFFF) {
        return 0;
    }
    unsigned lead = ((row - 0x21) >> 1) + 0x81;
    if (lead > 0x9F) {
        lead += 0x40;
    }
    unsigned trail;
    if (row & 1) {
        trail = cell + 0x1F;
        if (trail >= 0x7F) {
            ++trail;
        }
    } else {
        trail = cell + 0x7E;
    }
    return (lead << 8) | trail;
}

}  // namespace tavu::textcode
