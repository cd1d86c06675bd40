#include <gtest/gtest.h>

#include <cstdint>

#include "support/textcode/code_tables.h"
#include "support/textcode/jis_arithmetic.h"
#include "support/textcode/sjis.h"

namespace tavu::textcode {
namespace {

TEST(CodeTables, EntryCounts) {
    struct Case {
        const char* name;
        const mapping_table& table;
        int entries;
    };
    const Case cases[] = {
        {"cp932_to_unicode", cp932_to_unicode_table, 7787},
        {"unicode_to_cp932", unicode_to_cp932_table, 7396},
        {"euc_to_unicode", euc_to_unicode_table, 7389},
        {"jisx0212_to_unicode", jisx0212_to_unicode_table, 6067},
        {"unicode_to_euc", unicode_to_euc_table, 13176},
        {"ibm_to_nec", ibm_to_nec_table, 388},
        {"nec_to_ibm", nec_to_ibm_table, 388},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count_entries(c.table), c.entries) << c.name;
    }
}

TEST(CodeTables, LookupOfKnownCodes) {
    struct Case {
        const mapping_table& table;
        std::uint32_t code;
        std::uint32_t value;
    };
    const Case cases[] = {
        {cp932_to_unicode_table, 0x82A0, 0x3042},  // hiragana a
        {cp932_to_unicode_table, 0xB1, 0xFF71},    // half-width katakana a
        {cp932_to_unicode_table, 0x8790, 0x2252},  // NEC row 13
        {cp932_to_unicode_table, 0xFA40, 0x2170},  // IBM extension
        {cp932_to_unicode_table, 0xF040, 0},       // user-defined area
        {cp932_to_unicode_table, 0x5C, 0},         // ASCII is not in the table
        {unicode_to_cp932_table, 0x2252, 0x81E0},  // JIS X 0208 before NEC row 13
        {unicode_to_cp932_table, 0x2170, 0xEEEF},  // NEC-selected before IBM
        {unicode_to_cp932_table, 0xFFE2, 0x81CA},
        {unicode_to_cp932_table, 0xFF71, 0xB1},
        {unicode_to_cp932_table, 0x00A5, 0},
        {unicode_to_cp932_table, 0xE000, 0},
        {euc_to_unicode_table, 0xA4A2, 0x3042},
        {euc_to_unicode_table, 0xA1C1, 0xFF5E},  // code page 932's choice for the wave dash code
        {euc_to_unicode_table, 0x8EB1, 0xFF71},
        {euc_to_unicode_table, 0xADF0, 0},  // duplicate of a JIS X 0208 character
        {euc_to_unicode_table, 0xFCFB, 0},
        {jisx0212_to_unicode_table, 0xB0A1, 0x4E02},
        {jisx0212_to_unicode_table, 0xA2B7, 0x007E},
        {unicode_to_euc_table, 0x4E02, 0x8FB0A1},
        {unicode_to_euc_table, 0x2116, 0xADE2},  // two-byte code before JIS X 0212
        {unicode_to_euc_table, 0x7E8A, 0xF9A1},
        {ibm_to_nec_table, 0xFA40, 0xFCF1},
        {ibm_to_nec_table, 0xFA54, 0xA2CC},
        {ibm_to_nec_table, 0xFA5B, 0xA2E8},
        {nec_to_ibm_table, 0xFCF1, 0xFA40},
        {cp932_to_unicode_table, 0x182A0, 0},  // codes above 16 bits are never mapped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.lookup(c.code), c.value) << std::hex << c.code;
    }
}

// The seven characters that go one way to the code of a look-alike, and what those codes read back as.
TEST(CodeTables, OneWayEntries) {
    const std::uint32_t rows[][3] = {
        {0x00A2, 0x8191, 0xFFE0}, {0x00A3, 0x8192, 0xFFE1}, {0x00AC, 0x81CA, 0xFFE2},
        {0x2014, 0x815C, 0x2015}, {0x2016, 0x8161, 0x2225}, {0x2212, 0x817C, 0xFF0D},
        {0x301C, 0x8160, 0xFF5E},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(unicode_to_cp932_table.lookup(r[0]), r[1]) << std::hex << r[0];
        EXPECT_EQ(cp932_to_unicode_table.lookup(r[1]), r[2]) << std::hex << r[1];
        EXPECT_EQ(unicode_to_cp932_table.lookup(r[2]), r[1]) << std::hex << r[2];
    }
}

// Every code page 932 character converts back to a code of the same character, never to an IBM
// extension code; every code that the reverse table produces reads back as its character, except the
// seven one-way entries.
TEST(CodeTables, Cp932TablesAreInverse) {
    int one_way = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        if (const std::uint32_t u = cp932_to_unicode_table.lookup(code); u != 0) {
            const std::uint32_t back = unicode_to_cp932_table.lookup(u);
            ASSERT_NE(back, 0u) << std::hex << code;
            EXPECT_EQ(cp932_to_unicode_table.lookup(back), u) << std::hex << code;
            EXPECT_LT(back >> 8, 0xFAu) << std::hex << code;
            if ((code >> 8) < 0xFA && back != code) {
                // A duplicate: the kept code ranks first (JIS X 0208, then NEC row 13, then NEC-selected).
                auto rank = [](std::uint32_t c) {
                    const std::uint32_t lead = c >> 8;
                    return lead == 0x87 ? 2 : (lead == 0xED || lead == 0xEE) ? 3 : 1;
                };
                EXPECT_LT(rank(back), rank(code)) << std::hex << code;
            }
        }
        if (const std::uint32_t c = unicode_to_cp932_table.lookup(code); c != 0) {
            if (cp932_to_unicode_table.lookup(c) != code) {
                ++one_way;
            }
        }
    }
    EXPECT_EQ(one_way, 7);
}

// The EUC table carries the code page 932 characters at the places that the JIS arithmetic gives, the
// IBM cross tables are inverse and agree with both, and the reverse EUC table inverts both EUC tables.
TEST(CodeTables, EucTablesAgreeWithCp932) {
    for (std::uint32_t code = 0x8140; code <= 0xEEFC; ++code) {
        const std::uint32_t u = cp932_to_unicode_table.lookup(code);
        if (u == 0) {
            continue;
        }
        const std::uint32_t euc = sjis_to_jis(code >> 8, code & 0xFF) | 0x8080;
        const std::uint32_t in_euc = euc_to_unicode_table.lookup(euc);
        EXPECT_TRUE(in_euc == u || (in_euc == 0 && unicode_to_euc_table.lookup(u) != 0)) << std::hex << code;
    }
    for (std::uint32_t code = 0xFA40; code <= 0xFC4B; ++code) {
        const std::uint32_t euc = ibm_to_nec_table.lookup(code);
        ASSERT_EQ(euc != 0, cp932_to_unicode_table.lookup(code) != 0) << std::hex << code;
        if (euc != 0) {
            EXPECT_EQ(euc_to_unicode_table.lookup(euc), cp932_to_unicode_table.lookup(code))
                << std::hex << code;
            EXPECT_EQ(nec_to_ibm_table.lookup(euc), code);
        }
    }
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        if (const std::uint32_t u = euc_to_unicode_table.lookup(code); u != 0) {
            EXPECT_EQ(unicode_to_euc_table.lookup(u), code) << std::hex << code;
        }
        if (const std::uint32_t u = jisx0212_to_unicode_table.lookup(code); u != 0) {
            const std::uint32_t back = unicode_to_euc_table.lookup(u);
            EXPECT_TRUE(back == (0x8F0000 | code) ||
                        (back <= 0xFFFF && euc_to_unicode_table.lookup(back) == u))
                << std::hex << code;
        }
    }
}

TEST(CodeTables, KanaTables) {
    // Full-width forms: 0x21 ideographic full stop, 0x26 wo, 0x30 prolonged sound mark, 0x5D n, the marks.
    EXPECT_EQ(kana_fullwidth_table[0x21 - 0x21], 0x2123);
    EXPECT_EQ(kana_fullwidth_table[0x22 - 0x21], 0x2156);
    EXPECT_EQ(kana_fullwidth_table[0x24 - 0x21], 0x2122);
    EXPECT_EQ(kana_fullwidth_table[0x26 - 0x21], 0x2572);
    EXPECT_EQ(kana_fullwidth_table[0x30 - 0x21], 0x213C);
    EXPECT_EQ(kana_fullwidth_table[0x5D - 0x21], 0x2573);
    EXPECT_EQ(kana_fullwidth_table[0x5E - 0x21], 0x212B);
    EXPECT_EQ(kana_fullwidth_table[0x5F - 0x21], 0x212C);
    // In JIS X 0208 a voiced kana follows its plain form and the semi-voiced one comes next; only
    // vu (after u) lies elsewhere.
    for (const kana_pair& p : voiced_kana_pairs) {
        if (p.key != 0x33) {
            EXPECT_EQ(p.value, kana_fullwidth_table[p.key - 0x21] + 1u) << std::hex << p.key;
        }
    }
    for (const kana_pair& p : semivoiced_kana_pairs) {
        EXPECT_EQ(p.value, kana_fullwidth_table[p.key - 0x21] + 2u) << std::hex << p.key;
    }
}

TEST(CodeTables, JisArithmetic) {
    EXPECT_EQ(sjis_to_jis(0x88, 0x9F), 0x3021u);
    EXPECT_EQ(sjis_to_jis(0x81, 0x40), 0x2121u);
    EXPECT_EQ(sjis_to_jis(0x81, 0x80), 0x2160u);
    EXPECT_EQ(sjis_to_jis(0xEA, 0xA4), 0x7426u);
    for (unsigned lead = 0x81; lead <= 0xEF; ++lead) {
        if (!IsSjisLeadByte(lead)) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail != 0x7F) {
                ASSERT_EQ(jis_to_sjis(sjis_to_jis(lead, trail)), (lead << 8) | trail);
            }
        }
    }
    EXPECT_EQ(jis_to_sjis(0x1021), 0u);  // row below the JIS rows
    EXPECT_EQ(jis_to_sjis(0x2100), 0u);  // cell below the JIS cells
    EXPECT_EQ(jis_to_sjis(0x217F), 0u);
}

}  // namespace
}  // namespace tavu::textcode
