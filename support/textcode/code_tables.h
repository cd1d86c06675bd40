// The constant character-set tables of the converters. They are generated from Python's codecs by
// tools/gen_textcode_tables.py (one table per file) and committed; the build does not run the script.
#pragma once

#include <cstdint>

#include "support/textcode/mapping_table.h"

namespace tavu::textcode {

// Half-width katakana byte 0xA1-0xDF, or lead << 8 | trail, to UTF-16 (code page 932 without the
// user-defined area 0xF040-0xF9FC).
extern const mapping_table cp932_to_unicode_table;
// UTF-16 unit to code page 932 (one byte when the value is below 0x100). Where several codes carry
// one character the JIS X 0208 code comes first, then NEC row 13, then the NEC-selected IBM extensions;
// an IBM extension code (0xFA-0xFC) is never produced. Seven characters go one way to a look-alike.
extern const mapping_table unicode_to_cp932_table;
// EUC-JP two-byte code to UTF-16, with the character choices of code page 932.
extern const mapping_table euc_to_unicode_table;
// JIS X 0212 code in EUC form (the two bytes after 0x8F) to UTF-16.
extern const mapping_table jisx0212_to_unicode_table;
// UTF-16 unit to EUC-JP: a two-byte code, or 0x8F << 16 | code for JIS X 0212.
extern const mapping_table unicode_to_euc_table;
// Shift-JIS IBM extension code (0xFA40-0xFC4B) to the EUC-JP code of the same character, and back.
extern const mapping_table ibm_to_nec_table;
extern const mapping_table nec_to_ibm_table;

// JIS X 0208 code of the full-width form of JIS X 0201 katakana byte 0x21 + i.
extern const std::uint16_t kana_fullwidth_table[63];

// JIS X 0201 katakana byte and the JIS X 0208 code of its voiced or semi-voiced form.
struct kana_pair {
    std::uint32_t key;
    std::uint32_t value;
};
extern const kana_pair voiced_kana_pairs[21];
extern const kana_pair semivoiced_kana_pairs[5];

}  // namespace tavu::textcode
