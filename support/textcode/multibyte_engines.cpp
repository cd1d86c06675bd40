/*
 * Converts between Shift-JIS, EUC-JP, JIS and ISO-2022-JP one character at a time. Each translate
 * walks the input, collects output in a chunk, then erases what it consumed; a sequence cut off by
 * the end stays in the input for the next translate or for flush. JIS text depends on the selected
 * character set, which the engines keep between calls: 0 is ASCII, 1 JIS X 0208, 2 half-width
 * katakana, 3 JIS X 0212, and 4, for input only, katakana selected by shift-out. Input without an
 * equivalent becomes a replacement character, and how many bytes it uses up decides where reading
 * resumes.
 */
#include "support/textcode/multibyte_engines.h"

#include <cstddef>

#include "support/textcode/byte_classes.h"
#include "support/textcode/code_tables.h"
#include "support/textcode/jis_arithmetic.h"
#include "support/textcode/kana_maps.h"
#include "support/textcode/text_bytes.h"

namespace tavu::textcode {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;

// EUC-JP rows of the NEC-selected IBM extensions, which Shift-JIS reaches through the IBM codes.
constexpr std::uint32_t kNecSelectedFirst = 0xF9A1;
constexpr std::uint32_t kNecSelectedLast = 0xFCFE;

using chunk = chunk_buffer<char>;

void put_byte(chunk& out, unsigned b) {
    out.put(static_cast<char>(b));
}

// Writes the high byte first, so 0x3021 goes out as 30 21.
void put_code(chunk& out, std::uint32_t code) {
    out.put2(static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF));
}

// The default case stands for mode 3, the one set with a four-byte escape. Writers pass 0 to 3;
// input mode 4 must not come here, as katakana is written in mode 2.
void put_escape(chunk& out, int mode) {
    switch (mode) {
        case 0:
            out.put(static_cast<char>(kEsc));
            out.put2('(', 'B');
            break;
        case 1:
            out.put(static_cast<char>(kEsc));
            out.put2('$', 'B');
            break;
        case 2:
            out.put(static_cast<char>(kEsc));
            out.put2('(', 'I');
            break;
        default:
            out.put2(static_cast<char>(kEsc), '$');
            out.put2('(', 'D');
            break;
    }
}

// Announces `mode` in the output when it differs from the current one.
void enter_mode(chunk& out, std::int32_t& current, int mode) {
    // Must run before the bytes of each character. Neighbours from the same set then share one
    // escape, and because `current` is the engine's own field this also holds from one translate
    // call to the next.
    if (current != mode) {
        put_escape(out, mode);
        current = mode;
    }
}

// Escape sequence at the start of `s`: its length (0 = incomplete, hold it back) and the mode that it
// selects (-1: unrecognised, skipped without trace).
struct escape_sequence {
    std::size_t length;
    int mode;
};

escape_sequence read_escape(const unsigned char* s, std::size_t left, bool roman_as_ascii, bool jisx0212) {
    // The caller has already seen ESC at s[0]. Fewer than three bytes cannot be told apart yet, so
    // they wait, whatever the second byte is.
    if (left < 3) {
        return {0, -1};
    }
    if (s[1] == '(' && s[2] == 'B') {
        return {3, 0};
    }
    if (roman_as_ascii && s[1] == '(' && s[2] == 'J') {
        return {3, 0};
    }
    if (s[1] == '$' && s[2] == 'B') {
        return {3, 1};
    }
    if (s[1] == '(' && s[2] == 'I') {
        return {3, 2};
    }
    if (jisx0212 && s[1] == '$' && s[2] == '(') {
        // The first three bytes announce a longer escape, so the fourth has to arrive before it
        // can be judged.
        if (left < 4) {
            return {0, -1};
        }
        if (s[3] == 'D') {
            return {4, 3};
        }
    }
    // Also reached by ESC ( J when the caller does not take it for ASCII. Mode -1 makes the caller
    // keep its current set.
    return {3, -1};
}

// Shift-JIS code of an EUC-JP two-byte code: the NEC-selected IBM extension rows go to the IBM codes,
// everything else by the JIS arithmetic. 0 when there is none.
std::uint32_t euc_to_sjis_code(std::uint32_t euc) {
    if (euc >= kNecSelectedFirst && euc <= kNecSelectedLast) {
        return nec_to_ibm_table.lookup(euc);
    }
    // Clearing the high bits gives the JIS code: B0A1 becomes 3021, whose even row 30 gives lead
    // 88 and trail 21 + 7E = 9F. A row or cell outside 21-7E gives 0.
    return jis_to_sjis(euc & 0x7F7F);
}

// JIS text to Shift-JIS (to_euc false) or EUC-JP (to_euc true); the two engines differ only in the
// output of modes 1 to 4 and in ESC ( J, which only the Shift-JIS reader takes for ASCII.
template <bool to_euc>
void translate_from_jis(std::string& input, std::string& output, std::int32_t& mode) {
    // This pointer reads straight from the input string, so nothing may change that string before
    // the erase at the end.
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (b == kEsc) {
            const escape_sequence esc = read_escape(s + pos, n - pos, !to_euc, true);
            // Leaves ESC at `pos`, so the next call reads the escape again from its start.
            if (esc.length == 0) {
                break;
            }
            if (esc.mode >= 0) {
                mode = esc.mode;
            }
            pos += esc.length;
            continue;
        }
        if (b == kShiftOut || b == kShiftIn) {
            // Shift-in selects ASCII, not the set that was active before shift-out.
            mode = b == kShiftOut ? 4 : 0;
            ++pos;
            continue;
        }
        switch (mode) {
            case 1:
            case 3: {
                if (n - pos < 2) {
                    // A plain break would only leave the switch, and the loop would meet the same
                    // byte forever.
                    goto done;
                }
                const unsigned char t = s[pos + 1];
                if (to_euc) {
                    if (mode == 3) {
                        put_byte(out, 0x8F);
                    }
                    // JIS 30 21 becomes B0 A1, or 8F B0 A1 when it comes from JIS X 0212.
                    put_byte(out, b | 0x80);
                    put_byte(out, t | 0x80);
                    pos += 2;
                } else if (mode == 3) {
                    out.put(bad_char<char>);  // Shift-JIS has no JIS X 0212
                    pos += 2;
                } else if (const std::uint32_t code = euc_to_sjis_code(((b << 8) | t) | 0x8080); code != 0) {
                    put_code(out, code);
                    pos += 2;
                } else {
                    out.put(bad_char<char>);
                    // Only the first byte is given up; the second is tried as the start of a new
                    // pair. For 7F 7F 21 that gives two replacements and leaves 21 waiting.
                    ++pos;
                }
                break;
            }
            case 2:
            case 4:
                if (to_euc) {
                    put_byte(out, 0x8E);
                }
                // Katakana lie 0x80 lower in JIS, so 0x31 becomes 0xB1.
                put_byte(out, (b + 0x80) & 0xFF);
                ++pos;
                break;
            default:
                put_byte(out, b);
                ++pos;
                break;
        }
    }
done:
    out.drain();
    // Removes only what was consumed. A held tail moves to the front, where the next piece is
    // appended to it or flush finds it; `s` is invalid from here on.
    input.erase(0, pos);
}

}  // namespace

// ---- What the JIS writers and readers share ----

void to_jis_engine::flush() {
    // The return to ASCII comes before the base flush, so that replacements for a held tail are
    // not read as part of a two-byte or katakana run.
    if (output_mode != 0) {
        output += "\x1B(B";
        output_mode = 0;
    }
    byte_engine::flush();
}

// Drops pending text without writing an escape. The mode has to go with the buffers: new output
// starts in ASCII, and a stale mode would leave out or add an escape.
void to_jis_engine::clear() {
    byte_engine::clear();
    output_mode = 0;
}

// The next text starts in ASCII even if this one ended inside another set.
void from_jis_engine::flush() {
    input_mode = 0;
    byte_engine::flush();
}

void from_jis_engine::clear() {
    byte_engine::clear();
    input_mode = 0;
}

// ---- Shift-JIS to EUC-JP ----

void sjis_to_euc_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (!IsSjisLeadByte(b)) {
            // A half-width katakana takes two bytes in EUC-JP: B1 becomes 8E B1. Other single
            // bytes are copied unchanged.
            if (is_halfwidth_katakana_byte(b)) {
                put_byte(out, 0x8E);
            }
            put_byte(out, b);
            ++pos;
            continue;
        }
        if (n - pos < 2) {
            break;
        }
        const unsigned char t = s[pos + 1];
        if (!is_sjis_trail_byte(t)) {
            out.put(bad_char<char>);
            // Only the lead byte is replaced, so the byte after it survives: 81 20 becomes a
            // replacement and a space.
            ++pos;
        } else if (b >= 0xFA) {
            // Lead bytes from FA go through the table, because the row arithmetic would give rows
            // beyond 7E for them.
            if (const std::uint32_t euc = ibm_to_nec_table.lookup((b << 8) | t); euc != 0) {
                put_code(out, euc);
                pos += 2;
            } else {
                out.put(bad_char<char>);
                ++pos;
            }
        } else if (b >= 0xF0) {
            // The user-defined area has no EUC-JP code.
            out.put(bad_char<char>);
            // The pair is well formed, so both bytes go; otherwise the trail 40 of F0 40 would
            // show up as "@".
            pos += 2;
        } else {
            // For 82 A0 the lead gives row 23; the trail is at least 9F, so the row becomes 24 and
            // the cell A0 - 7E = 22. JIS 2422 then becomes A4A2.
            put_code(out, sjis_to_jis(b, t) | 0x8080);
            pos += 2;
        }
    }
    out.drain();
    input.erase(0, pos);
}

// ---- EUC-JP to Shift-JIS ----

void euc_to_sjis_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (b == 0x8F) {
            // 8F opens a three-byte code, which is replaced as a whole once all of it is there;
            // the two bytes after it are not examined.
            if (n - pos < 3) {
                break;
            }
            out.put(bad_char<char>);  // Shift-JIS has no JIS X 0212
            pos += 3;
            continue;
        }
        if (!is_euc_first_byte(b)) {
            put_byte(out, b);
            ++pos;
            continue;
        }
        if (n - pos < 2) {
            break;
        }
        const unsigned char t = s[pos + 1];
        // The prefix disappears, so 8E B1 becomes the single byte B1.
        if (b == 0x8E && is_halfwidth_katakana_byte(t)) {
            put_byte(out, t);
            pos += 2;
        } else if (t < 0x80) {
            // This test must precede the code lookup, which clears the high bits and would read A4
            // 22 as A4 A2. The low byte is kept as a character of its own: A4 followed by "b"
            // gives a replacement and "b".
            out.put(bad_char<char>);
            ++pos;
        } else if (const std::uint32_t code = euc_to_sjis_code((b << 8) | t); code != 0) {
            put_code(out, code);
            pos += 2;
        } else {
            out.put(bad_char<char>);
            // The second byte is read again and may begin the next character.
            ++pos;
        }
    }
    out.drain();
    input.erase(0, pos);
}

// ---- Shift-JIS to JIS ----

void sjis_to_jis_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (!IsSjisLeadByte(b)) {
            if (is_halfwidth_katakana_byte(b)) {
                enter_mode(out, output_mode, 2);
                put_byte(out, b - 0x80);
            } else {
                enter_mode(out, output_mode, 0);
                put_byte(out, b);
            }
            ++pos;
            continue;
        }
        if (n - pos < 2) {
            break;
        }
        const unsigned char t = s[pos + 1];
        // 0 stands for "no code" until one is found, and `used` is the number of input bytes that
        // a replacement then covers.
        std::uint32_t jis = 0;
        std::size_t used = 1;
        if (is_sjis_trail_byte(t)) {
            if (b >= 0xFA) {
                // A missing entry is 0 and stays 0 under the mask; a found EUC-JP code loses its
                // high bits and becomes a JIS code.
                jis = ibm_to_nec_table.lookup((b << 8) | t) & 0x7F7F;
            } else if (b >= 0xF0) {
                used = 2;  // the user-defined area has no JIS code
            } else {
                jis = sjis_to_jis(b, t);
            }
        }
        if (jis != 0) {
            enter_mode(out, output_mode, 1);
            put_code(out, jis);
            pos += 2;
        } else {
            // The replacement is a single byte, so it needs ASCII mode; in a two-byte set it would
            // be taken for half of a pair.
            enter_mode(out, output_mode, 0);
            out.put(bad_char<char>);
            pos += used;
        }
    }
    out.drain();
    input.erase(0, pos);
}

// ---- EUC-JP to JIS ----

void euc_to_jis_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (b == 0x8F) {
            if (n - pos < 3) {
                break;
            }
            const unsigned char c1 = s[pos + 1];
            const unsigned char c2 = s[pos + 2];
            // Both bytes need the high bit to count as JIS X 0212: 8F B0 A1 becomes 30 21 in mode
            // 3. Otherwise one replacement stands for all three bytes.
            if ((c1 & 0x80) && (c2 & 0x80)) {
                enter_mode(out, output_mode, 3);
                put_byte(out, c1 & 0x7F);
                put_byte(out, c2 & 0x7F);
            } else {
                enter_mode(out, output_mode, 0);
                out.put(bad_char<char>);
            }
            pos += 3;
            continue;
        }
        if (!is_euc_first_byte(b)) {
            enter_mode(out, output_mode, 0);
            put_byte(out, b);
            ++pos;
            continue;
        }
        if (n - pos < 2) {
            break;
        }
        const unsigned char t = s[pos + 1];
        if (b == 0x8E && is_halfwidth_katakana_byte(t)) {
            enter_mode(out, output_mode, 2);
            put_byte(out, t - 0x80);
            pos += 2;
        } else if (t >= 0x80 && is_jis_row_or_cell(b & 0x7F) && is_jis_row_or_cell(t & 0x7F)) {
            enter_mode(out, output_mode, 1);
            put_byte(out, b & 0x7F);
            put_byte(out, t & 0x7F);
            pos += 2;
        } else {
            // A second byte below 0x80, or a pair outside the JIS rows and cells (which would put
            // control bytes such as SO into the JIS text).
            enter_mode(out, output_mode, 0);
            out.put(bad_char<char>);
            // As only the first byte goes, an ASCII byte after a broken pair is kept.
            ++pos;
        }
    }
    out.drain();
    input.erase(0, pos);
}

// ---- JIS to Shift-JIS and EUC-JP ----

void jis_to_sjis_engine::translate() {
    // The mode is passed by reference, so a character set selected in one piece of input still
    // holds in the next.
    translate_from_jis<false>(input, output, input_mode);
}

void jis_to_euc_engine::translate() {
    translate_from_jis<true>(input, output, input_mode);
}

// ---- JIS to ISO-2022-JP ----

void jis_to_iso2022jp_engine::translate() {
    const unsigned char* s = bytes_of(input);
    const std::size_t n = input.size();
    chunk out(output);
    std::size_t pos = 0;
    while (pos < n) {
        out.make_room();
        const unsigned char b = s[pos];
        if (b == kEsc) {
            // With both options off, neither ESC ( J nor the JIS X 0212 escape selects a set, so
            // input mode 3 does not arise in this engine.
            const escape_sequence esc = read_escape(s + pos, n - pos, false, false);
            if (esc.length == 0) {
                break;
            }
            if (esc.mode >= 0) {
                input_mode = esc.mode;
            }
            pos += esc.length;
            continue;
        }
        if (b == kShiftOut || b == kShiftIn) {
            input_mode = b == kShiftOut ? 4 : 0;
            ++pos;
            continue;
        }
        if (input_mode == 1) {
            if (n - pos < 2) {
                break;
            }
            enter_mode(out, output_mode, 1);
            // Both sides use the same two-byte codes here, so the pair is copied as it stands.
            out.put2(static_cast<char>(b), static_cast<char>(s[pos + 1]));
            pos += 2;
        } else if (input_mode == 2 || input_mode == 4) {
            // The next byte decides whether a sound mark joins the katakana, so the last byte waits.
            if (n - pos < 2) {
                break;
            }
            if (b >= 0x21 && b <= 0x5F) {
                const unsigned char next = s[pos + 1];
                std::uint32_t code = 0;
                if (next == 0x5E) {
                    code = voiced_kana_map.get(b);
                } else if (next == 0x5F) {
                    code = semivoiced_kana_map.get(b);
                }
                // 0 means that no sound mark follows or that the two do not combine. The katakana
                // then goes out alone and the next byte has its own turn; a separate mark becomes
                // a full-width character through the same table.
                if (code != 0) {
                    pos += 2;
                } else {
                    // The range check above keeps the index within 0 to 62; 0x31 reads entry 16.
                    code = kana_fullwidth_table[b - 0x21];
                    ++pos;
                }
                enter_mode(out, output_mode, 1);
                put_code(out, code);
            } else {
                enter_mode(out, output_mode, 0);
                out.put(bad_char<char>);
                ++pos;
            }
        } else {
            enter_mode(out, output_mode, 0);
            put_byte(out, b);
            ++pos;
        }
    }
    out.drain();
    input.erase(0, pos);
}

void jis_to_iso2022jp_engine::flush() {
    // One byte left in a katakana mode is the one translate held back for a sound mark. None can
    // follow now, so it is written alone; a lone ESC fails the range check and is left to the base
    // flush.
    if ((input_mode == 2 || input_mode == 4) && input.size() == 1) {
        const unsigned char b = static_cast<unsigned char>(input[0]);
        if (b >= 0x21 && b <= 0x5F) {
            // This engine writes only modes 0 and 1, so testing for 0 is enough.
            if (output_mode == 0) {
                output += "\x1B$B";
                output_mode = 1;
            }
            const std::uint32_t code = kana_fullwidth_table[b - 0x21];
            output += static_cast<char>(code >> 8);
            output += static_cast<char>(code & 0xFF);
            // Emptied so that the base flush does not handle the same byte a second time.
            input.clear();
        }
    }
    // Only reset here, because the test for a held katakana above needs the old mode.
    input_mode = 0;
    if (output_mode != 0) {
        output += "\x1B(B";
        output_mode = 0;
    }
    byte_engine::flush();
}

// Both modes are reset along with the buffers, as this engine tracks a character set on each side.
void jis_to_iso2022jp_engine::clear() {
    byte_engine::clear();
    input_mode = 0;
    output_mode = 0;
}

}  // namespace tavu::textcode
