/*
 * Converts between attribute text and numbers, flags, colours and names. The readers fall back to
 * a default on missing or malformed numbers, so a damaged file does not stop the read with an
 * exception. The XmlInt and XmlReal forms fetch the attribute and pass it to the string forms.
 */
#include "formats/native/xml_values.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "support/hex_text.h"
#include "support/number_text.h"
#include "support/xml_access.h"

namespace tavu {

namespace {

// The position of a name is its value, so reordering the list would change what files mean.
const char* const kModeNames[] = {"normal", "mul", "add", "inverse"};
const char* const kAANames[] = {"each", "on", "off"};

std::string Fixed(double x, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

std::string TruncatedInteger(double t) {
    // Saturates like every other conversion of file numbers.
    if (!(t > -2147483648.0)) return "-2147483648";
    if (!(t < 2147483647.0)) return "2147483647";
    return IntToString(int32_t(t));
}

}  // namespace

std::string RealToCompactString(double x) {
    if (!std::isfinite(x)) return "0";
    const double t = std::trunc(x);
    const double f = x - t;
    if (f == 0.0 || std::fabs(f) < 0.0001) return TruncatedInteger(t);
    const double x10 = x * 10.0;
    if (x10 - std::trunc(x10) == 0.0) return Fixed(x, 1);
    const double x100 = x * 100.0;
    if (x100 - std::trunc(x100) == 0.0) return Fixed(x, 2);
    return Fixed(x, 3);
}

int32_t StringToIntDefault(const std::string& text, int32_t def) {
    if (text.empty()) return def;
    try {
        return StringToInt(text);
    } catch (...) {
        return def;
    }
}

// Infinity and NaN also give the default, so the result is finite whenever the default is.
double StringToRealDefault(const std::string& text, double def) {
    if (text.empty()) return def;
    try {
        const double v = StringToReal(text);
        return std::isfinite(v) ? v : def;
    } catch (...) {
        return def;
    }
}

int32_t XmlInt(const TiXmlElement* e, const char* name, int32_t def) {
    return StringToIntDefault(GetXmlAttribute(e, name), def);
}

double XmlReal(const TiXmlElement* e, const char* name, double def) {
    return StringToRealDefault(GetXmlAttribute(e, name), def);
}

// The match is exact: "True", "1" and a missing attribute all read as false.
bool XmlBool(const TiXmlElement* e, const char* name) { return GetXmlAttribute(e, name) == "true"; }

// An attribute that is present but empty counts as missing.
bool XmlHas(const TiXmlElement* e, const char* name) { return !GetXmlAttribute(e, name).empty(); }

std::string ColorToHex6(uint32_t color) { return UIntToHex(color & 0xffffffu, 6); }

// The top byte is forced to ff, restoring what ColorToHex6 cuts off: 0xff123456 is written as
// 123456 and read back the same.
uint32_t ColorFromHex(const std::string& text) { return uint32_t(HexToInt(text)) | 0xff000000u; }

std::string LayerModeToName(int32_t mode) { return kModeNames[mode >= 0 && mode <= 3 ? mode : 0]; }

// An unknown name gives 0, "normal", the same fallback LayerModeToName has for a number out of
// range.
int32_t LayerModeFromName(const std::string& name) {
    for (int32_t i = 0; i < 4; ++i)
        if (name == kModeNames[i]) return i;
    return 0;
}

std::string VectorAAToName(int32_t value) { return kAANames[value >= 0 && value <= 2 ? value : 0]; }

int32_t VectorAAFromName(const std::string& name) {
    for (int32_t i = 0; i < 3; ++i)
        if (name == kAANames[i]) return i;
    return 0;
}

void SetXmlInt(TiXmlElement* e, const char* name, int32_t value) { e->SetAttribute(name, IntToString(value)); }
void SetXmlReal(TiXmlElement* e, const char* name, double value) { e->SetAttribute(name, RealToString(value)); }
void SetXmlCompact(TiXmlElement* e, const char* name, double value) {
    e->SetAttribute(name, RealToCompactString(value));
}
void SetXmlBool(TiXmlElement* e, const char* name, bool value) { e->SetAttribute(name, BoolToString(value)); }

}  // namespace tavu
