// Attribute texts of the native XML formats and their values: the compact number form, colour words,
// the names of blend modes and anti-alias overrides, and readers that never throw. A text that is not
// a number counts as absent: the reader takes the attribute's default and goes on, so a damaged value
// costs that value, never the rest of the file.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace tavu {

// Integral values as integers; others with 1 to 3 decimals ("12", "12.5", "1.235"); within 0.0001 of
// the truncation toward zero, that integer.
std::string RealToCompactString(double x);

// The default for the empty text and for a text that is not a decimal integer of 32 bits.
int32_t StringToIntDefault(const std::string& text, int32_t def);
// The default for the empty text, a text that is not a number, and a value that is not finite.
double StringToRealDefault(const std::string& text, double def);

// Attribute shorthands over GetXmlAttribute (absent = empty text).
int32_t XmlInt(const TiXmlElement* e, const char* name, int32_t def);
double XmlReal(const TiXmlElement* e, const char* name, double def);
bool XmlBool(const TiXmlElement* e, const char* name);  // exactly "true"
bool XmlHas(const TiXmlElement* e, const char* name);   // present and not empty

// Six upper-case digits RRGGBB (the alpha byte dropped), and the colour word of such a text with the
// alpha byte forced to 0xFF.
std::string ColorToHex6(uint32_t color);
uint32_t ColorFromHex(const std::string& text);

// Blend modes "normal", "mul", "add", "inverse"; anti-alias overrides "each", "on", "off". Unknown
// values write the first name; unknown names read 0.
std::string LayerModeToName(int32_t mode);
int32_t LayerModeFromName(const std::string& name);
std::string VectorAAToName(int32_t value);
int32_t VectorAAFromName(const std::string& name);

// Whole XML attribute setters in the text forms of the formats.
void SetXmlInt(TiXmlElement* e, const char* name, int32_t value);
void SetXmlReal(TiXmlElement* e, const char* name, double value);
void SetXmlCompact(TiXmlElement* e, const char* name, double value);
void SetXmlBool(TiXmlElement* e, const char* name, bool value);

}  // namespace tavu
