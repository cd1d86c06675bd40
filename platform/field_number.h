// Numbers as the user types them into edit boxes and editable combo boxes. Every dialog reads its
// fields through these, so that one rule holds everywhere: a text that is no number leaves the
// value the field held, and nothing is ever read as 0 from an empty field.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The whole text, blanks around it aside, as one decimal number written with '.' whatever the
// locale: an optional sign, digits with an optional fraction, an optional exponent ("12", "-0.5",
// "+3", "1e3"). False, leaving *value as it was, for anything else: an empty or blank text, letters,
// full-width digits, a sign alone, several numbers, and numbers that are not finite ("1e400", "inf").
bool ReadFieldReal(const std::string& text, double* value);

// The same for a whole number within the range of the result: "12" and "-3", not "1.5", "1e3" or
// "99999999999".
bool ReadFieldInteger(const std::string& text, int32_t* value);
bool ReadFieldInteger(const std::string& text, int64_t* value);

}  // namespace platform
