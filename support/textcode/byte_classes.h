// Byte classes shared by the conversion engines.
#pragma once

#include <array>
#include <cstdint>

#include "support/textcode/sjis.h"

namespace tavu::textcode {

// First byte of a two-byte EUC-JP code. 0x8F, the prefix of a three-byte JIS X 0212 code, is handled
// apart by every engine.
inline bool is_euc_first_byte(unsigned char c) {
    return c == 0x8E || (c >= 0x90 && c <= 0x9F) || (c >= 0xA1 && c <= 0xFE);
}

// A valid second byte of a Shift-JIS pair.
inline bool is_sjis_trail_byte(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

inline bool is_halfwidth_katakana_byte(unsigned char c) {
    return c >= 0xA1 && c <= 0xDF;
}

// Length of the UTF-8 sequence that a lead byte starts (0: not a lead byte), with the value bits that
// the lead byte carries.
struct utf8_lead_class {
    std::uint8_t length;
    std::uint8_t value_mask;
};

constexpr std::array<utf8_lead_class, 256> make_utf8_lead_classes() {
    std::array<utf8_lead_class, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80) {
            classes[b] = {1, 0x7F};
        } else if (b < 0xC0) {
            classes[b] = {0, 0};
        } else if (b < 0xE0) {
            classes[b] = {2, 0x1F};
        } else if (b < 0xF0) {
            classes[b] = {3, 0x0F};
        } else if (b < 0xF8) {
            classes[b] = {4, 0x07};
        } else if (b < 0xFC) {
            classes[b] = {5, 0x03};
        } else if (b < 0xFE) {
            classes[b] = {6, 0x01};
        } else {
            classes[b] = {0, 0};
        }
    }
    return classes;
}

inline constexpr std::array<utf8_lead_class, 256> utf8_lead_classes = make_utf8_lead_classes();

}  // namespace tavu::textcode
