/*
 * Converts text between UTF-16 and Shift-JIS, EUC-JP and UTF-8, going through the pending input
 * from the front, one character per loop pass. Converted units collect in a local chunk_buffer,
 * which has to be drained before the method returns, or its last units are lost. Engines that can
 * meet a character cut off at the end stop in front of it and erase just what they converted, so
 * the next call starts at its first unit; flush() turns each unit still held into "?". The
 * table-driven engines from UTF-16 look at one unit at a time and leave no input behind.
 */
#include "support/textcode/unicode_engines.h"

#include <cstddef>
#include <cstdint>

#include "support/textcode/byte_classes.h"
#include "support/textcode/code_tables.h"
#include "support/textcode/text_bytes.h"
#include "support/textcode/utf8_sequence.h"

namespace tavu::textcode {

namespace {

// A table entry of 0 means the code has no character.
char16_t mapped_or_bad(std::uint32_t u) {
    return u != 0 ? static_cast<char16_t>(u) : bad_char<char16_t>;
}

bool is_private_use(char16_t u) {
    return u >= 0xE000 && u <= 0xF8FF;
}
bool is_high_surrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// UTF-16 to a byte encoding through `table`; private-use characters without a code are dropped.
void translate_from_unicode(std::u16string& input, std::string& output, const mapping_table& table) {
    chunk_buffer<char> out(output);
    const char16_t* s = input.data();
    const std::size_t n = input.size();
    for (std::size_t pos = 0; pos < n; ++pos) {
        out.make_room();
        const char16_t u = s[pos];
        if (u < 0x80) {
            out.put(static_cast<char>(u));
            continue;
        }
        // The code packs one to three bytes, the first one highest: 0x8FB0A1, the EUC code of
        // U+4E02, goes out as 8F B0 A1.
        const std::uint32_t code = table.lookup(u);
        if (code > 0xFFFF) {
            out.put(static_cast<char>(code >> 16));
            out.put2(static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF));
        } else if (code > 0xFF) {
            out.put2(static_cast<char>(code >> 8), static_cast<char>(code & 0xFF));
        } else if (code != 0) {
            out.put(static_cast<char>(code));
        } else if (!is_private_use(u)) {
            out.put(bad_char<char>);
        }
    }
    out.drain();
    input.clear();
}

}  // namespace

void sjis_cp932_to_unicode_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk_buffer<char16_t> out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (!IsSjisLeadByte(b)) {
            // Apart from half-width katakana, a single byte keeps its value as the unit, so 0x80
            // gives U+0080 and not "?".
            out.put(is_halfwidth_katakana_byte(b) ? static_cast<char16_t>(cp932_to_unicode_table.lookup(b))
                                                  : static_cast<char16_t>(b));
            ++pos;
            continue;
        }
        if (n - pos < 2) {
            break;
        }
        const unsigned char t = s[pos + 1];
        // Just the lead byte is used up, so the byte after it is read again as a character of its
        // own: 81 7F gives "?" and U+007F.
        if (!is_sjis_trail_byte(t)) {
            out.put(bad_char<char16_t>);
            ++pos;
            continue;
        }
        const std::uint32_t u = cp932_to_unicode_table.lookup((b << 8) | t);
        out.put(mapped_or_bad(u));
        pos += 2;
    }
    out.drain();
    input.erase(0, pos);
}

void euc_to_unicode_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk_buffer<char16_t> out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        // 8F opens a three-byte character, whose table is keyed by the two bytes after it: 0xB0A1
        // for 8F B0 A1.
        if (b == 0x8F) {
            if (n - pos < 3) {
                break;
            }
            const std::uint32_t u = jisx0212_to_unicode_table.lookup((s[pos + 1] << 8) | s[pos + 2]);
            out.put(mapped_or_bad(u));
            pos += 3;
            continue;
        }
        if (!is_euc_first_byte(b)) {
            out.put(static_cast<char16_t>(b));
            ++pos;
            continue;
        }
        if (n - pos < 2) {
            break;
        }
        const unsigned char t = s[pos + 1];
        // A second byte lies in 40-FE without 7F. Half-width katakana take this path too: 8E B1 is
        // looked up as 0x8EB1 and gives U+FF71.
        if (t < 0x40 || t > 0xFE || t == 0x7F) {
            out.put(bad_char<char16_t>);
            ++pos;
            continue;
        }
        const std::uint32_t u = euc_to_unicode_table.lookup((b << 8) | t);
        out.put(mapped_or_bad(u));
        pos += 2;
    }
    out.drain();
    input.erase(0, pos);
}

void utf8_to_unicode_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk_buffer<char16_t> out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (b < 0x80) {
            out.put(b);
            ++pos;
            continue;
        }
        const utf8_sequence seq = read_utf8_sequence(s + pos, n - pos);
        if (seq.length == 0) {
            break;  // the start of a sequence at the end of the input: wait for the rest
        }
        if (seq.length < 0) {
            // A stray or overlong byte stands alone: it becomes "?" and decoding goes on after it.
            out.put(bad_char<char16_t>);
            // Stepping over one byte, even when a later one was at fault, keeps what follows: E3
            // 81 41 gives "?" for E3, "?" for the now stray 81, then "A".
            ++pos;
            continue;
        }
        std::uint32_t value = seq.value;
        // Surrogate values pass as single units here: ED A0 80 gives D800.
        if (value <= 0xFFFF) {
            out.put(static_cast<char16_t>(value));
        } else if (value <= 0x10FFFF) {
            // The 20 bits left after the subtraction are split ten and ten: U+1F600 leaves 0xF600,
            // which gives D83D and DE00.
            value -= 0x10000;
            out.put2(static_cast<char16_t>(0xD800 + (value >> 10)),
                     static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            // The sequence is well formed but too large for UTF-16, so all its bytes together give
            // one "?": F4 90 80 80 is skipped whole.
            out.put(bad_char<char16_t>);
        }
        pos += static_cast<std::size_t>(seq.length);
    }
    out.drain();
    input.erase(0, pos);
}

void unicode_to_sjis_cp932_engine::translate() {
    translate_from_unicode(input, output, unicode_to_cp932_table);
}

void unicode_to_euc_engine::translate() {
    translate_from_unicode(input, output, unicode_to_euc_table);
}

void unicode_to_utf8_engine::translate() {
    const char16_t* s = input.data();
    const std::size_t n = input.size();
    chunk_buffer<char> out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        std::uint32_t c = s[pos];
        if (is_high_surrogate(s[pos])) {
            // Whether this is half of a pair depends on the next unit, so a high surrogate at the
            // end stays in the input.
            if (n - pos < 2) {
                break;
            }
            if (is_low_surrogate(s[pos + 1])) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its
                // partner keeps its own value and is written as three bytes.
                c = 0x10000 + ((c - 0xD800) << 10) + (s[pos + 1] - 0xDC00);
                ++pos;
            }
        }
        ++pos;
        if (c < 0x80) {
            out.put(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte takes the top bits and each further byte six more: U+00E9 gives C3 A9.
            out.put2(static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c <= 0xFFFF) {
            out.put(static_cast<char>(0xE0 | (c >> 12)));
            out.put2(static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.put2(static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.put2(static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    out.drain();
    input.erase(0, pos);
}

}  // namespace tavu::textcode
