// Conversion of the program's in-memory text (Shift-JIS, code page 932) to and from UTF-8, the encoding
// of every XML file, and to the system's OEM code page. Characters that do not convert become "?".
#pragma once

#include <string>

namespace tavu {

// Shift-JIS (code page 932) to UTF-8.
std::string SjisToUtf8(std::string text);

// UTF-8 to Shift-JIS (code page 932). Malformed UTF-8 (overlong forms, missing continuation bytes,
// surrogates, values beyond U+10FFFF) becomes "?" and never another character.
std::string Utf8ToSjis(std::string text);

// UTF-16 to the OEM code page (932 here).
std::string WideToOem(std::u16string text);

// UTF-8 to the OEM code page (932 here).
std::string Utf8ToOem(std::string text);

}  // namespace tavu
