// A text the program composes at run time (a message, a status line, a caption it sets itself), held
// in both interface languages and picked in the language in force at the moment it is shown, so that
// a text made after Help > English is English and one made after the switch back is Japanese.
#pragma once

#include <string>

namespace tavu {

struct TLanguageText {
    // UTF-8.
    const char8_t* japanese;
    // ASCII.
    const char8_t* english;
};

// The text in the current interface language, as Shift-JIS: English when the language is English,
// Japanese otherwise.
std::string InLanguage(const TLanguageText& text);
// The same with its first "%0" replaced by arg (Shift-JIS), so that each language puts a name where
// its own word order wants it.
std::string InLanguage(const TLanguageText& text, const std::string& arg);
// The same with its first "%0" and its first "%1" replaced by arg0 and arg1, which are not searched
// for marks themselves.
std::string InLanguage(const TLanguageText& text, const std::string& arg0, const std::string& arg1);

}  // namespace tavu
