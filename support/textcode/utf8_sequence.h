// Reading one UTF-8 sequence, shared by the UTF-8 decoder and the validity check of texts written to
// files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/textcode/byte_classes.h"

namespace tavu::textcode {

struct utf8_sequence {
    // > 0: a well-formed sequence of that many bytes (every continuation byte of the form 10xxxxxx,
    // the value in its shortest form; 5- and 6-byte forms give values beyond U+10FFFF);
    // 0: the beginning of a well-formed sequence cut off by the end of the input;
    // -1: the first byte begins no sequence here (not a lead byte, a continuation byte missing, or an
    // overlong form).
    int length;
    std::uint32_t value;
};

// The sequence at the front of the n bytes at s (n > 0).
inline utf8_sequence read_utf8_sequence(const unsigned char* s, std::size_t n) {
    // Smallest value that needs a sequence of each length; anything below it is an overlong form.
    constexpr std::uint32_t kShortestValue[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    const utf8_lead_class lead = utf8_lead_classes[s[0]];
    if (lead.length == 0) return {-1, 0};
    const std::size_t length = lead.length;
    const std::size_t present = n < length ? n : length;
    std::uint32_t value = s[0] & lead.value_mask;
    for (std::size_t k = 1; k < present; ++k) {
        if ((s[k] & 0xC0) != 0x80) return {-1, 0};
        value = (value << 6) | (s[k] & 0x3F);
    }
    if (present < length) return {0, 0};
    if (value < kShortestValue[length]) return {-1, 0};
    return {static_cast<int>(length), value};
}

}  // namespace tavu::textcode
