/*
 * Fills the conversion table, giving each index a function that turns one whole text into another.
 * A direct conversion runs a fresh engine over a copy of the text, so calls share no mode or held
 * bytes. The others are composed from the direct ones through UTF-16 or EUC-JP; JIS to UTF-8 and
 * UTF-8 to JIS pass through three engines. Small helpers place each function in the field that
 * fits its signature and leave the other two null.
 */
#include "support/textcode/conversion_table.h"

#include "support/textcode/multibyte_engines.h"
#include "support/textcode/unicode_engines.h"

namespace tavu::textcode {

namespace {

// One engine over the whole source.
template <class Engine, class Source>
auto run(const Source& source) {
    Engine engine;
    // The engine erases what it has consumed from its input, so it works on a copy and the
    // caller's text stays as it was.
    engine.input = source;
    engine.translate();
    // An incomplete sequence at the end is still held in the input after translate; flush settles
    // it and, for JIS output, returns to ASCII.
    engine.flush();
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // output would be copied.
    return std::move(engine.output);
}

// The conversions of the table, each of a whole text. Named apart from the code arithmetic of the
// same names (jis_arithmetic.h), which they would hide.
namespace whole_text {

std::string sjis_to_euc(const std::string& s) {
    return run<sjis_to_euc_engine>(s);
}
std::string sjis_to_jis(const std::string& s) {
    return run<sjis_to_jis_engine>(s);
}
std::string euc_to_sjis(const std::string& s) {
    return run<euc_to_sjis_engine>(s);
}
std::string euc_to_jis(const std::string& s) {
    return run<euc_to_jis_engine>(s);
}
std::string jis_to_sjis(const std::string& s) {
    return run<jis_to_sjis_engine>(s);
}
std::string jis_to_euc(const std::string& s) {
    return run<jis_to_euc_engine>(s);
}
std::string jis_to_iso2022jp(const std::string& s) {
    return run<jis_to_iso2022jp_engine>(s);
}
std::u16string sjis_to_utf16(const std::string& s) {
    return run<sjis_cp932_to_unicode_engine>(s);
}
std::u16string euc_to_utf16(const std::string& s) {
    return run<euc_to_unicode_engine>(s);
}
std::u16string utf8_to_utf16(const std::string& s) {
    return run<utf8_to_unicode_engine>(s);
}
std::string utf16_to_sjis(const std::u16string& s) {
    return run<unicode_to_sjis_cp932_engine>(s);
}
std::string utf16_to_euc(const std::u16string& s) {
    return run<unicode_to_euc_engine>(s);
}
std::string utf16_to_utf8(const std::u16string& s) {
    return run<unicode_to_utf8_engine>(s);
}

std::string sjis_to_utf8(const std::string& s) {
    return utf16_to_utf8(sjis_to_utf16(s));
}
std::string euc_to_utf8(const std::string& s) {
    return utf16_to_utf8(euc_to_utf16(s));
}
// EUC-JP as the middle step keeps JIS X 0212 characters, which the JIS to Shift-JIS engine would
// turn into replacements.
std::u16string jis_to_utf16(const std::string& s) {
    return euc_to_utf16(jis_to_euc(s));
}
std::string jis_to_utf8(const std::string& s) {
    return utf16_to_utf8(jis_to_utf16(s));
}
std::string utf8_to_sjis(const std::string& s) {
    return utf16_to_sjis(utf8_to_utf16(s));
}
std::string utf8_to_euc(const std::string& s) {
    return utf16_to_euc(utf8_to_utf16(s));
}
std::string utf8_to_jis(const std::string& s) {
    return euc_to_jis(utf8_to_euc(s));
}
std::string utf16_to_jis(const std::u16string& s) {
    return euc_to_jis(utf16_to_euc(s));
}

}  // namespace whole_text

constexpr conversion_entry bytes(std::string (*f)(const std::string&)) {
    return {f, nullptr, nullptr};
}
constexpr conversion_entry to_utf16(std::u16string (*f)(const std::string&)) {
    return {nullptr, f, nullptr};
}
constexpr conversion_entry from_utf16(std::string (*f)(const std::u16string&)) {
    return {nullptr, nullptr, f};
}

}  // namespace

// The order must match conversion_index: the helpers reject a wrong signature, but two entries of
// the same signature could be swapped and still compile. constinit has the table filled before any
// dynamic initialisation runs.
constinit const conversion_entry conversion_table[kConversionCount] = {
    bytes(whole_text::sjis_to_euc),         // 0
    bytes(whole_text::sjis_to_jis),         // 1
    bytes(whole_text::euc_to_sjis),         // 2
    bytes(whole_text::euc_to_jis),          // 3
    bytes(whole_text::jis_to_sjis),         // 4
    bytes(whole_text::jis_to_euc),          // 5
    bytes(whole_text::jis_to_iso2022jp),    // 6
    bytes(whole_text::sjis_to_utf8),        // 7
    to_utf16(whole_text::sjis_to_utf16),    // 8
    bytes(whole_text::euc_to_utf8),         // 9
    to_utf16(whole_text::euc_to_utf16),     // 10
    bytes(whole_text::jis_to_utf8),         // 11
    to_utf16(whole_text::jis_to_utf16),     // 12
    bytes(whole_text::utf8_to_sjis),        // 13
    bytes(whole_text::utf8_to_euc),         // 14
    bytes(whole_text::utf8_to_jis),         // 15
    to_utf16(whole_text::utf8_to_utf16),    // 16
    from_utf16(whole_text::utf16_to_sjis),  // 17
    from_utf16(whole_text::utf16_to_euc),   // 18
    from_utf16(whole_text::utf16_to_jis),   // 19
    from_utf16(whole_text::utf16_to_utf8),  // 20
};

}  // namespace tavu::textcode
