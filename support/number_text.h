// Numbers and booleans to text and back, as the settings store, the document formats and the unit
// edit fields write and read them.
#pragma once

#include <cstdint>
#include <string>

#include "support/ansi_string.h"

namespace tavu {

// The whole text must be one decimal integer (optional sign, no blanks, no prefix, within the
// 32-bit range); the empty text gives 0. Any other text raises boost::bad_lexical_cast, which
// reaches the caller.
int32_t StringToInt(std::string text);
// The same for a real as a stream reads it in the classic locale (such as "1.5" or "1e-05").
double StringToReal(std::string text);

std::string IntToString(int32_t value);
std::string IntToLexicalString(int32_t value);
AnsiString& IntToAnsiString(int32_t value, AnsiString* out);

// Six significant digits in general notation, as a default stream writes a double.
std::string RealToString(double value);
// As few decimals as show x, never more than maxDecimals (callers pass 1 to 3); a value within
// 0.1^(maxDecimals + 1) of a whole number is written without a decimal point.
std::string RealToShortString(double x, int32_t maxDecimals);

std::string BoolToString(bool value);
// true for exactly "true", false for exactly "false", the default for every other text.
bool StringToBoolDefault(std::string text, bool def);
bool StringToBool(std::string text);

}  // namespace tavu
