// The file-system boundary. Inside the program a path is a Shift-JIS (code page 932) byte string whose
// separator is kPathSeparator; the system takes UTF-8. Every call that hands a path to the system goes
// through SjisPathToSystem, and every name that comes back from the system through SystemNameToSjis.
// A name that does not survive the conversion both ways unchanged is refused, never replaced by
// another name: the call fails with errno set to kUnrepresentableName.
//
// Plain C++ without the toolkit, so that the engine folders may use it.
#pragma once

#include <cerrno>
#include <string>

namespace platform {

constexpr char kPathSeparator = '/';

// errno after a refusal: "Invalid or incomplete multibyte or wide character".
constexpr int kUnrepresentableName = EILSEQ;

// Converts a Shift-JIS path to the UTF-8 path of the system. False (errno = kUnrepresentableName, utf8
// untouched) when the bytes hold a sequence that is not a Shift-JIS character, a zero byte, or a
// character that would not convert back to the same bytes.
bool SjisPathToSystem(const std::string& sjis, std::string* utf8);

// Converts a UTF-8 name from the system to Shift-JIS. False (errno = kUnrepresentableName, sjis
// untouched) when it is not valid UTF-8 or holds a character outside code page 932.
bool SystemNameToSjis(const std::string& utf8, std::string* sjis);

}  // namespace platform
