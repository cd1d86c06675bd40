// Checks the Shift-JIS converters against two independent implementations of code page 932, Python's
// cp932 codec and glibc's iconv, run here over every candidate code. Where the program deliberately
// differs, the test states it:
// - the user-defined area 0xF040-0xF9FC is unmapped ("?"), not private-use characters;
// - the single bytes 0x80, 0xA0, 0xFD-0xFF read as U+0080, U+00A0, U+00FD-U+00FF;
// - private-use characters vanish on the way to Shift-JIS (the OEM conversion alone maps the area);
//   U+0080 has no code;
// - U+2014 goes one way to 0x815C; an IBM extension code is never produced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/textcode/code_tables.h"
#include "support/textcode/conversion_table.h"
#include "support/textcode/sjis.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

namespace fs = std::filesystem;

bool HaveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` with `input` on its standard input; answers its standard output.
bool RunTool(const std::string& command, const std::string& input, std::string& output) {
    static int serial = 0;
    const fs::path base = fs::temp_directory_path() /
                          ("textcode_ref_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    const fs::path in = base.string() + ".in";
    const fs::path out = base.string() + ".out";
    {
        std::ofstream f(in, std::ios::binary);
        f << input;
    }
    const std::string line = command + " < '" + in.string() + "' > '" + out.string() + "' 2>/dev/null";
    const int status = std::system(line.c_str());
    std::ifstream f(out, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    output = text.str();
    std::error_code ec;
    fs::remove(in, ec);
    fs::remove(out, ec);
    return status != -1;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// Every non-lead byte from 0x80 and every lead byte with every valid trail byte.
std::vector<std::string> CandidateCodes() {
    std::vector<std::string> codes;
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        if (!IsSjisLeadByte(b)) {
            codes.push_back(std::string(1, static_cast<char>(b)));
        }
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(lead)) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail != 0x7F) {
                codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
            }
        }
    }
    return codes;
}

bool InUserDefinedArea(const std::string& code) {
    const unsigned lead = static_cast<unsigned char>(code[0]);
    return code.size() == 2 && lead >= 0xF0 && lead <= 0xF9;
}

bool IsByteReadAsItsValue(const std::string& code) {
    const unsigned b = static_cast<unsigned char>(code[0]);
    return code.size() == 1 && (b == 0x80 || b == 0xA0 || b >= 0xFD);
}

std::string Utf8Of(char32_t c) {
    std::u16string units;
    if (c < 0x10000) {
        units += static_cast<char16_t>(c);
    }
    return textcode::conversion_table[textcode::kUtf16ToUtf8].utf16_to_bytes(units);
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

constexpr const char* kPythonScript = R"(
import sys
out = []
leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
codes = [bytes([b]) for b in range(0x80, 0x100) if b not in leads]
codes += [bytes([l, t]) for l in leads for t in range(0x40, 0xFD) if t != 0x7F]
for c in codes:
    try:
        s = c.decode('cp932').encode('utf-8').hex()
    except UnicodeDecodeError:
        s = '-'
    out.append('D %s %s' % (c.hex(), s))
for u in range(0x80, 0x10000):
    if 0xD800 <= u <= 0xDFFF:
        continue
    try:
        s = chr(u).encode('cp932').hex()
    except UnicodeEncodeError:
        s = '-'
    out.append('E %04x %s' % (u, s))
sys.stdout.write('\n'.join(out) + '\n')
)";

TEST(Cp932Reference, AgreesWithPythonCodec) {
    if (!HaveTool("python3")) {
        GTEST_SKIP() << "python3 not found: the comparison with Python's cp932 codec is skipped";
    }
    std::string output;
    ASSERT_TRUE(RunTool("python3 -", kPythonScript, output));
    std::map<std::string, std::string> decoded;
    std::map<unsigned, std::string> encoded;
    for (const std::string& line : SplitLines(output)) {
        std::istringstream fields(line);
        std::string kind, key, value;
        fields >> kind >> key >> value;
        if (kind == "D") {
            decoded[key] = value;
        } else if (kind == "E") {
            encoded[std::stoul(key, nullptr, 16)] = value;
        }
    }
    const std::vector<std::string> codes = CandidateCodes();
    ASSERT_EQ(decoded.size(), codes.size()) << "python3 did not list every code";
    ASSERT_EQ(encoded.size(), 0x10000u - 0x80 - 0x800);

    for (const std::string& code : codes) {
        const std::string ours = Hex(SjisToUtf8(code));
        const std::string& theirs = decoded[Hex(code)];
        if (InUserDefinedArea(code)) {
            EXPECT_EQ(ours, Hex("?")) << Hex(code);
        } else if (IsByteReadAsItsValue(code)) {
            EXPECT_EQ(ours, Hex(Utf8Of(static_cast<unsigned char>(code[0])))) << Hex(code);
        } else if (theirs == "-") {
            EXPECT_EQ(ours, Hex("?")) << Hex(code);
        } else {
            EXPECT_EQ(ours, theirs) << Hex(code);
        }
    }
    for (const auto& [u, theirs] : encoded) {
        const std::string ours = Hex(Utf8ToSjis(Utf8Of(u)));
        if (u >= 0xE000 && u <= 0xE757) {
            // The OEM conversion has the whole code page, user-defined area included.
            EXPECT_EQ(Hex(WideToOem(std::u16string(1, static_cast<char16_t>(u)))), theirs) << std::hex << u;
        }
        if (u >= 0xE000 && u <= 0xF8FF) {
            EXPECT_EQ(ours, "") << std::hex << u;
        } else if (u == 0x2014) {
            EXPECT_EQ(ours, "815c");
        } else if (u == 0x80 || theirs == "-") {
            EXPECT_EQ(ours, Hex("?")) << std::hex << u;
        } else {
            EXPECT_EQ(ours, theirs) << std::hex << u;
        }
    }
}

TEST(Cp932Reference, AgreesWithIconv) {
    if (!HaveTool("iconv")) {
        GTEST_SKIP() << "iconv not found: the comparison with glibc's CP932 converter is skipped";
    }
    // Decoding: one code per line. iconv -c drops what it cannot read (a bad pair loses its lead byte
    // only, so its trail byte may show as ASCII or as a half-width katakana).
    const std::vector<std::string> codes = CandidateCodes();
    std::string input;
    for (const std::string& code : codes) {
        input += code + "\n";
    }
    std::string output;
    ASSERT_TRUE(RunTool("iconv -c -f CP932 -t UTF-8", input, output));
    const std::vector<std::string> lines = SplitLines(output);
    ASSERT_EQ(lines.size(), codes.size()) << "iconv did not convert every code";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        const std::string ours = SjisToUtf8(code);
        const std::u16string units =
            textcode::conversion_table[textcode::kUtf8ToUtf16].bytes_to_utf16(lines[i]);
        if (code.size() == 1) {
            if (IsByteReadAsItsValue(code)) {
                EXPECT_EQ(lines[i], "") << Hex(code);
                EXPECT_EQ(ours, Utf8Of(static_cast<unsigned char>(code[0]))) << Hex(code);
            } else {
                EXPECT_EQ(ours, lines[i]) << Hex(code);
            }
            continue;
        }
        const bool mapped =
            units.size() == 1 && units[0] >= 0x80 && !(units[0] >= 0xFF61 && units[0] <= 0xFF9F);
        if (InUserDefinedArea(code)) {
            EXPECT_TRUE(mapped && units[0] >= 0xE000 && units[0] <= 0xE757) << Hex(code);
            EXPECT_EQ(ours, "?") << Hex(code);
        } else if (mapped) {
            EXPECT_EQ(ours, lines[i]) << Hex(code);
        } else {
            EXPECT_EQ(ours, "?") << Hex(code);
        }
    }

    // Encoding: every character that has a code, one per line.
    std::vector<unsigned> chars;
    input.clear();
    for (unsigned u = 0x80; u <= 0xFFFF; ++u) {
        if (textcode::unicode_to_cp932_table.lookup(u) != 0) {
            chars.push_back(u);
            input += Utf8Of(u) + "\n";
        }
    }
    ASSERT_TRUE(RunTool("iconv -c -f UTF-8 -t CP932", input, output));
    const std::vector<std::string> encoded = SplitLines(output);
    ASSERT_EQ(encoded.size(), chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::string ours = Utf8ToSjis(Utf8Of(chars[i]));
        const std::string& theirs = encoded[i];
        if (theirs == ours) {
            continue;
        }
        // glibc prefers the IBM extension codes, which the program never writes.
        ASSERT_EQ(theirs.size(), 2u) << std::hex << chars[i];
        const unsigned code =
            (static_cast<unsigned char>(theirs[0]) << 8) | static_cast<unsigned char>(theirs[1]);
        EXPECT_GE(code, 0xFA40u) << std::hex << chars[i];
        EXPECT_EQ(textcode::cp932_to_unicode_table.lookup(code), chars[i]) << std::hex << chars[i];
    }
}

}  // namespace
}  // namespace tavu
