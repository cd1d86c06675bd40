#include "support/textcode/sjis_utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "support/textcode/code_tables.h"
#include "support/textcode/sjis_utf16.h"
#include "support/textcode/conversion_table.h"
#include "support/textcode/kana_maps.h"
#include "support/textcode/translate_engine.h"

namespace tavu {

namespace {

// ASCII reads the same in Shift-JIS and UTF-8, and most attribute texts and paths are ASCII: those
// are returned as they are, without the two engine passes.
bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string SjisToUtf8(std::string text) {
    textcode::init_kana_maps();
    if (IsAscii(text)) {
        return text;
    }
    return textcode::conversion_table[textcode::kSjisToUtf8].bytes_to_bytes(text);
}

std::string Utf8ToSjis(std::string text) {
    textcode::init_kana_maps();
    if (IsAscii(text)) {
        return text;
    }
    return textcode::conversion_table[textcode::kUtf8ToSjis].bytes_to_bytes(text);
}

std::u16string SjisToUtf16(std::string text) {
    textcode::init_kana_maps();
    if (IsAscii(text)) {
        return std::u16string(text.begin(), text.end());
    }
    return textcode::conversion_table[textcode::kSjisToUtf16].bytes_to_utf16(text);
}

namespace {

// The user-defined area of code page 932: U+E000-U+E757 in order on lead bytes 0xF0-0xF9, 188
// characters per lead byte, trail bytes 0x40-0x7E then 0x80-0xFC. 0 outside the area.
std::uint32_t UserDefinedCode(char16_t u) {
    if (u < 0xE000 || u > 0xE757) return 0;
    const unsigned index = u - 0xE000u;
    const unsigned trail = index % 188;
    return (0xF0u + index / 188) << 8 | (trail + (trail < 0x3F ? 0x40u : 0x41u));
}

// Five single bytes that code page 932 gives to characters outside the converters' table: U+0080
// and the private-use U+F8F0 to U+F8F3 stand for the bytes 0x80, 0xA0, 0xFD, 0xFE and 0xFF.
std::uint32_t SingleByteCode(char16_t u) {
    switch (u) {
        case 0x0080:
            return 0x80;
        case 0xF8F0:
            return 0xA0;
        case 0xF8F1:
            return 0xFD;
        case 0xF8F2:
            return 0xFE;
        case 0xF8F3:
            return 0xFF;
        default:
            return 0;
    }
}

}  // namespace

// The OEM code page here is 932, the whole of it: the converters' table, the user-defined area,
// which the system's code page maps to private-use characters, and its five extra single bytes.
// The text ends at its first zero unit, as a zero-terminated text does; a character without a code
// (other private-use characters and lone surrogates included) becomes the default character "?",
// and a surrogate pair, being one character, becomes one "?".
std::string WideToOem(std::u16string text) {
    const std::size_t end = text.find(u'\0');
    const std::size_t n = end == std::u16string::npos ? text.size() : end;
    std::string result;
    textcode::chunk_buffer<char> out(result);
    for (std::size_t pos = 0; pos < n; ++pos) {
        out.make_room();
        const char16_t u = text[pos];
        if (u < 0x80) {
            out.put(static_cast<char>(u));
            continue;
        }
        std::uint32_t code = textcode::unicode_to_cp932_table.lookup(u);
        if (code == 0) code = UserDefinedCode(u);
        if (code == 0) code = SingleByteCode(u);
        if (code > 0xFF) {
            out.put2(static_cast<char>(code >> 8), static_cast<char>(code & 0xFF));
        } else if (code != 0) {
            out.put(static_cast<char>(code));
        } else {
            out.put(textcode::bad_char<char>);
            if (u >= 0xD800 && u <= 0xDBFF && pos + 1 < n && text[pos + 1] >= 0xDC00 &&
                text[pos + 1] <= 0xDFFF) {
                ++pos;
            }
        }
    }
    out.drain();
    return result;
}

std::string Utf8ToOem(std::string text) {
    const std::size_t end = text.find('\0');
    if (end != std::string::npos) {
        text.resize(end);
    }
    if (text.empty()) {
        return std::string();
    }
    return WideToOem(textcode::conversion_table[textcode::kUtf8ToUtf16].bytes_to_utf16(text));
}

}  // namespace tavu
