// Fuzz target of the character-code engines: the input is taken as text in every source encoding (as
// bytes, and as UTF-16 units from its byte pairs) and run through every entry of the conversion table
// and the OEM conversions. Every engine must give the same output when the text reaches it in two
// pieces as when it comes whole. The round trips the converters promise must hold: Shift-JIS always
// becomes valid UTF-8; valid UTF-8 and UTF-16 survive the trip through each other; and text that has
// been to UTF-16 and back to Shift-JIS or EUC-JP once is not changed by a second trip.
//
// Built with the rest of the fuzz targets; it needs sorvel_core.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/textcode/conversion_table.h"
#include "support/textcode/multibyte_engines.h"
#include "support/textcode/sjis_utf8.h"
#include "support/textcode/textcode_test_util.h"
#include "support/textcode/unicode_engines.h"
#include "support/textcode/utf8_valid.h"

namespace {

using namespace tavu::textcode;

// The engine fed the text in two pieces, translating after each, against the whole-text entry.
template <class Engine, class Text, class Whole>
void CheckPieces(const Text& text, size_t split, Whole whole) {
    Engine engine;
    testing_util::FeedInTwoPieces(engine, text, split);
    if (engine.output != whole(text)) std::abort();
}

bool HasLoneSurrogate(const std::u16string& units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);
    const std::string bytes(reinterpret_cast<const char*>(block.get()), size);
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(block[2 * i] | block[2 * i + 1] << 8);
    const size_t split = size ? (block[0] * 257u) % (size + 1) : 0;

    for (const conversion_entry& entry : conversion_table) {
        if (entry.bytes_to_bytes) entry.bytes_to_bytes(bytes);
        if (entry.bytes_to_utf16) entry.bytes_to_utf16(bytes);
        if (entry.utf16_to_bytes) entry.utf16_to_bytes(units);
    }
    const conversion_entry* t = conversion_table;
    CheckPieces<sjis_to_euc_engine>(bytes, split, t[kSjisToEuc].bytes_to_bytes);
    CheckPieces<sjis_to_jis_engine>(bytes, split, t[kSjisToJis].bytes_to_bytes);
    CheckPieces<euc_to_sjis_engine>(bytes, split, t[kEucToSjis].bytes_to_bytes);
    CheckPieces<euc_to_jis_engine>(bytes, split, t[kEucToJis].bytes_to_bytes);
    CheckPieces<jis_to_sjis_engine>(bytes, split, t[kJisToSjis].bytes_to_bytes);
    CheckPieces<jis_to_euc_engine>(bytes, split, t[kJisToEuc].bytes_to_bytes);
    CheckPieces<jis_to_iso2022jp_engine>(bytes, split, t[kJisToIso2022jp].bytes_to_bytes);
    CheckPieces<sjis_cp932_to_unicode_engine>(bytes, split, t[kSjisToUtf16].bytes_to_utf16);
    CheckPieces<euc_to_unicode_engine>(bytes, split, t[kEucToUtf16].bytes_to_utf16);
    CheckPieces<utf8_to_unicode_engine>(bytes, split, t[kUtf8ToUtf16].bytes_to_utf16);
    CheckPieces<unicode_to_sjis_cp932_engine>(units, split / 2, t[kUtf16ToSjis].utf16_to_bytes);
    CheckPieces<unicode_to_euc_engine>(units, split / 2, t[kUtf16ToEuc].utf16_to_bytes);
    CheckPieces<unicode_to_utf8_engine>(units, split / 2, t[kUtf16ToUtf8].utf16_to_bytes);

    // What the settings and documents write is valid UTF-8, and the shortcut for ASCII changes nothing.
    const std::string utf8 = tavu::SjisToUtf8(bytes);
    if (utf8 != t[kSjisToUtf8].bytes_to_bytes(bytes) || !tavu::IsValidUtf8(utf8)) std::abort();
    if (tavu::Utf8ToSjis(bytes) != t[kUtf8ToSjis].bytes_to_bytes(bytes)) std::abort();

    if (tavu::IsValidUtf8(bytes) &&
        t[kUtf16ToUtf8].utf16_to_bytes(t[kUtf8ToUtf16].bytes_to_utf16(bytes)) != bytes)
        std::abort();
    if (!HasLoneSurrogate(units) &&
        t[kUtf8ToUtf16].bytes_to_utf16(t[kUtf16ToUtf8].utf16_to_bytes(units)) != units)
        std::abort();

    const std::string sjis = t[kUtf16ToSjis].utf16_to_bytes(t[kSjisToUtf16].bytes_to_utf16(bytes));
    if (t[kUtf16ToSjis].utf16_to_bytes(t[kSjisToUtf16].bytes_to_utf16(sjis)) != sjis) std::abort();
    const std::string euc = t[kUtf16ToEuc].utf16_to_bytes(t[kEucToUtf16].bytes_to_utf16(bytes));
    if (t[kUtf16ToEuc].utf16_to_bytes(t[kEucToUtf16].bytes_to_utf16(euc)) != euc) std::abort();

    tavu::WideToOem(units);
    tavu::Utf8ToOem(bytes);
    return 0;
}
