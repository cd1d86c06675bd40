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

}  // namespace tavu
