/*
 * Checks text for well-formed UTF-8 and repairs it, with one helper deciding for both what counts
 * as a character, so repaired text passes the check. Both walk from the front, moving by whole
 * characters while the text is valid.
 */
#include "support/textcode/utf8_valid.h"

#include <cstddef>
#include <cstdint>

#include "support/textcode/utf8_sequence.h"

namespace tavu {

namespace {

// Length of the well-formed character at s[0], or 0 when s[0] begins none.
std::size_t ValidCharacterLength(const unsigned char* s, std::size_t n) {
    if (s[0] < 0x80) return 1;
    const textcode::utf8_sequence seq = textcode::read_utf8_sequence(s, n);
    // Stricter than the UTF-8 decoder, which lets surrogate values through. A sequence cut off by
    // the end also fails, since no more text will follow.
    if (seq.length <= 0 || seq.value > 0x10FFFF || (seq.value >= 0xD800 && seq.value <= 0xDFFF)) return 0;
    return static_cast<std::size_t>(seq.length);
}

}  // namespace

bool IsValidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t pos = 0; pos < n;) {
        const std::size_t length = ValidCharacterLength(s + pos, n - pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string MakeValidUtf8(std::string text) {
    if (IsValidUtf8(text)) return text;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n + n / 2);
    for (std::size_t pos = 0; pos < n;) {
        const std::size_t length = ValidCharacterLength(s + pos, n - pos);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Moving one byte gives one U+FFFD per bad byte: a final E3 81 becomes two.
            ++pos;
        } else {
            out.append(text, pos, length);
            pos += length;
        }
    }
    return out;
}

}  // namespace tavu
