// The language of the user's locale as the program asks for it: its English name ("Japanese")
// and its three-letter abbreviation ("JPN"; the program checks for exactly that).
#pragma once

#include <string>

namespace platform {

std::string GetUserLanguageEnglishName();
std::string GetUserLanguageAbbreviation();

// The same for a locale name such as "ja_JP" or "en_US".
std::string LanguageEnglishNameFor(const std::string& localeName);
std::string LanguageAbbreviationFor(const std::string& localeName);

// Makes the user's locale the named one; an empty name returns to the system's.
void SetUserLocaleForTesting(const std::string& localeName);

}  // namespace platform
