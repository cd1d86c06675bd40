/*
 * Turns a locale into an English language name or a three-letter abbreviation. The locale comes
 * from an override string or the system for the user's language, or from a name the caller passes.
 * Both ways go through Resolved before the lookup, so a system without a language setting still
 * gives a real language.
 */
#include "platform/user_locale.h"

#include <QLocale>

namespace platform {

namespace {

// Read again on each query, so a change made through SetUserLocaleForTesting takes effect at the
// next call. Empty means no override.
std::string& Override() {
    static std::string name;
    return name;
}

// The plain "C" locale of a system without a language setting counts as US English.
QLocale Resolved(const QLocale& locale) {
    // QLocale turns a name it cannot parse into the "C" locale, so such names come out as US
    // English too.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QLocale UserLocale() {
    return Resolved(Override().empty() ? QLocale::system() : QLocale(QString::fromStdString(Override())));
}

// The abbreviations that are not simply the language's three-letter code: they name the country
// as well.
struct Special {
    QLocale::Language language;
    QLocale::Territory territory;  // AnyTerritory: every territory
    const char* abbreviation;
};
// The first match wins, so a language's AnyTerritory row must follow its specific ones. en_GB
// misses ENU and gets ENG; zh_TW gives CHT, zh_CN falls through to CHS.
constexpr Special kSpecial[] = {
    {QLocale::English, QLocale::UnitedStates, "ENU"}, {QLocale::English, QLocale::AnyTerritory, "ENG"},
    {QLocale::Chinese, QLocale::Taiwan, "CHT"},       {QLocale::Chinese, QLocale::HongKong, "ZHH"},
    {QLocale::Chinese, QLocale::AnyTerritory, "CHS"},
};

std::string Abbreviation(const QLocale& locale) {
    for (const Special& s : kSpecial)
        if (s.language == locale.language() &&
            (s.territory == QLocale::AnyTerritory || s.territory == locale.territory()))
            return s.abbreviation;
    // Upper case matters to callers that compare exactly: Japanese is "jpn" in ISO 639-2, returned
    // as "JPN".
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T).toUpper().toStdString();
}

std::string EnglishName(const QLocale& locale) {
    return QLocale::languageToString(locale.language()).toStdString();
}

}  // namespace

std::string GetUserLanguageEnglishName() {
    return EnglishName(UserLocale());
}
std::string GetUserLanguageAbbreviation() {
    return Abbreviation(UserLocale());
}

std::string LanguageEnglishNameFor(const std::string& localeName) {
    return EnglishName(Resolved(QLocale(QString::fromStdString(localeName))));
}
std::string LanguageAbbreviationFor(const std::string& localeName) {
    return Abbreviation(Resolved(QLocale(QString::fromStdString(localeName))));
}

void SetUserLocaleForTesting(const std::string& localeName) {
    Override() = localeName;
}

}  // namespace platform
