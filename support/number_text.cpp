/*
 * Converts integers, reals and booleans to text and back. Numbers are read through
 * boost::lexical_cast, which throws unless the whole text fits, and written through snprintf, a
 * stream or lexical_cast. The functions share no state.
 */
#include "support/number_text.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "image/safe_math.h"

namespace tavu {

int32_t StringToInt(std::string text) {
    // lexical_cast throws on an empty text, so this case is answered first.
    if (text.empty()) return 0;
    return boost::lexical_cast<int32_t>(text);
}

double StringToReal(std::string text) {
    if (text.empty()) return 0.0;
    return boost::lexical_cast<double>(text);
}

std::string IntToString(int32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%d", int(value));
    return buf;
}

std::string IntToLexicalString(int32_t value) {
    return boost::lexical_cast<std::string>(value);
}

AnsiString& IntToAnsiString(int32_t value, AnsiString* out) {
    *out = IntToString(value);
    return *out;
}

std::string RealToString(double value) {
    std::ostringstream s;
    // Keeps the decimal point and leaves out digit grouping, whatever the global locale is.
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

namespace {

std::string Fixed(double x, int32_t decimals) {
    // Holds the largest double: 309 digits, a sign, the point and a few decimals.
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%.*f", int(decimals), x);
    return buf;
}

}  // namespace

std::string RealToShortString(double x, int32_t maxDecimals) {
    const double f = std::fabs(FractionalPart(x));
    double eps = 1.0;
    for (int32_t i = 0; i < maxDecimals + 1; ++i) eps *= 0.1;
    // Writing through an integer drops the sign of a tiny negative: -0.0004 at two decimals gives
    // 0, not -0.00.
    if (f < eps) return IntToString(TruncToInt32(x));
    double scale = 10.0;
    for (int32_t k = 1; k < maxDecimals; ++k) {
        double p = x * scale;
        // 0.5 stops at k = 1, since 5 is whole; 2.25 at two decimals gives 22.5 and falls through
        // to the last line.
        if (p == std::trunc(p)) return Fixed(x, k);
        scale *= 10.0;
    }
    return Fixed(x, maxDecimals);
}

std::string BoolToString(bool value) {
    return value ? "true" : "false";
}

bool StringToBoolDefault(std::string text, bool def) {
    if (text == "true") return true;
    if (text == "false") return false;
    return def;
}

bool StringToBool(std::string text) {
    return StringToBoolDefault(std::move(text), false);
}

}  // namespace tavu
