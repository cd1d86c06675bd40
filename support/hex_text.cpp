/*
 * Converts between integers and hexadecimal text by handling four bits per digit, with unsigned
 * arithmetic so that large values wrap instead of overflowing.
 */
#include "support/hex_text.h"

#include <algorithm>

namespace tavu {

std::string ByteToHex(uint8_t value) {
    static const char kDigits[] = "0123456789abcdef";
    return std::string{kDigits[value >> 4], kDigits[value & 15]};
}

std::string UIntToHex(uint32_t value, int32_t minWidth) {
    static const char kDigits[] = "0123456789ABCDEF";
    const int32_t width = std::clamp(minWidth, 0, 32);
    std::string digits;  // least significant first
    // Stops at the last digit, which is added after the loop, so 0 still gives "0". For 0x1F and
    // width 4 the digits collect as "F1", are padded to "F100" and come out reversed as "001F".
    while (value >= 16) {
        digits += kDigits[value & 15];
        value >>= 4;
    }
    digits += kDigits[value];
    if (int32_t(digits.size()) < width) digits.append(size_t(width) - digits.size(), '0');
    return std::string(digits.rbegin(), digits.rend());
}

int32_t HexToInt(std::string text) {
    // Unsigned arithmetic: the sum and the place values wrap at 32 bits by definition.
    uint32_t sum = 0;
    const size_t len = text.size();
    for (size_t i = 0; i < len; ++i) {
        const size_t shifts = len - 1 - i;
        // Shifting a 32-bit value by 32 or more is undefined, so digits left of the last eight get
        // place value 0: "123456789" loses its 1 and gives 0x23456789.
        const uint32_t place = shifts >= 8 ? 0u : 1u << (4 * shifts);
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        sum += digit * place;
    }
    return int32_t(sum);
}

}  // namespace tavu
