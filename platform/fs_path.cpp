#include "platform/fs_path.h"

#include <algorithm>

#include "support/textcode/sjis_utf8.h"

namespace platform {

namespace {

// The converters turn what they cannot convert into "?", so a question mark that the input did not
// have is the sign of a sequence that is not a character.
size_t CountQuestionMarks(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '?')); }

}  // namespace

bool SjisPathToSystem(const std::string& sjis, std::string* utf8) {
    if (sjis.find('\0') != std::string::npos) {
        errno = kUnrepresentableName;
        return false;
    }
    std::string converted = tavu::SjisToUtf8(sjis);
    if (CountQuestionMarks(converted) != CountQuestionMarks(sjis) || tavu::Utf8ToSjis(converted) != sjis) {
        errno = kUnrepresentableName;
        return false;
    }
    *utf8 = std::move(converted);
    return true;
}

bool SystemNameToSjis(const std::string& utf8, std::string* sjis) {
    if (utf8.find('\0') != std::string::npos) {
        errno = kUnrepresentableName;
        return false;
    }
    std::string converted = tavu::Utf8ToSjis(utf8);
    if (CountQuestionMarks(converted) != CountQuestionMarks(utf8) || tavu::SjisToUtf8(converted) != utf8) {
        errno = kUnrepresentableName;
        return false;
    }
    *sjis = std::move(converted);
    return true;
}

}  // namespace platform
