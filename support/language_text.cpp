#include "support/language_text.h"

#include "image/runtime_info.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

std::string InLanguage(const TLanguageText& text) {
    const char8_t* chosen = GetRuntimeInfo().language == 1 ? text.english : text.japanese;
    return Utf8ToSjis(reinterpret_cast<const char*>(chosen ? chosen : u8""));
}

std::string InLanguage(const TLanguageText& text, const std::string& arg) {
    std::string out = InLanguage(text);
    // No byte of a Shift-JIS character's second half is '%' or a digit, so the mark is found whole.
    const size_t at = out.find("%0");
    if (at != std::string::npos) out.replace(at, 2, arg);
    return out;
}

std::string InLanguage(const TLanguageText& text, const std::string& arg0, const std::string& arg1) {
    std::string out = InLanguage(text);
    const size_t at0 = out.find("%0"), at1 = out.find("%1");
    auto put = [&out](size_t at, const std::string& arg) {
        if (at != std::string::npos) out.replace(at, 2, arg);
    };
    // The later mark first: the earlier one stays where it was found.
    if (at0 != std::string::npos && (at1 == std::string::npos || at0 > at1)) {
        put(at0, arg0);
        put(at1, arg1);
    } else {
        put(at1, arg1);
        put(at0, arg0);
    }
    return out;
}

}  // namespace tavu
