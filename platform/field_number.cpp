#include "platform/field_number.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// The text without the blanks around it and without a leading '+', which the conversions below do
// not take; empty when nothing of a number is left.
std::string_view NumberPart(const std::string& text) {
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// from_chars reads the classic form, whatever the locale, and fails on a value out of range.
template <class T>
bool ReadWhole(const std::string& text, T* value) {
    const std::string_view s = NumberPart(text);
    if (s.empty()) return false;
    T v{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || end != s.data() + s.size()) return false;
    *value = v;
    return true;
}

}  // namespace

bool ReadFieldReal(const std::string& text, double* value) {
    double v = 0;
    // The general form only: no hexadecimal, and "inf" or "nan" are no sizes.
    if (!ReadWhole(text, &v) || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ReadFieldInteger(const std::string& text, int32_t* value) {
    return ReadWhole(text, value);
}

bool ReadFieldInteger(const std::string& text, int64_t* value) {
    return ReadWhole(text, value);
}

}  // namespace platform
