/*
 * Checks the language names derived from locale codes, and which targets ShellOpen passes to its
 * opener and in what form. The opener is replaced by one that stores the address, so nothing is
 * really launched. The paths are real files in a fresh temporary directory, since ShellOpen looks
 * for them on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shell_open.h"
#include "platform/user_locale.h"

namespace platform {
namespace {

TEST(UserLocale, LanguageNamesAndAbbreviations) {
    struct {
        const char* locale;
        const char* name;
        const char* abbreviation;
    } const cases[] = {
        {"ja_JP", "Japanese", "JPN"}, {"en_US", "English", "ENU"}, {"en_GB", "English", "ENG"},
        {"de_DE", "German", "DEU"},   {"fr_FR", "French", "FRA"},  {"zh_CN", "Chinese", "CHS"},
        {"zh_TW", "Chinese", "CHT"},  {"ko_KR", "Korean", "KOR"},  {"es_ES", "Spanish", "SPA"},
        {"C", "English", "ENU"},
    };
    // The region matters to the abbreviation but not to the name: en_US and en_GB are both
    // "English", yet ENU and ENG.
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageEnglishNameFor(c.locale), c.name) << c.locale;
        EXPECT_EQ(LanguageAbbreviationFor(c.locale), c.abbreviation) << c.locale;
    }
    SetUserLocaleForTesting("ja_JP");
    EXPECT_EQ(GetUserLanguageAbbreviation(), "JPN");
    EXPECT_EQ(GetUserLanguageEnglishName(), "Japanese");
    SetUserLocaleForTesting("");
    EXPECT_EQ(GetUserLanguageAbbreviation().size(), 3u);
}

TEST(ShellOpen, PathsMustExistAddressesPassThrough) {
    std::vector<std::string> opened;
    // The lambda holds a reference to the local list, so the opener has to be reset before this
    // test returns.
    SetShellOpenerForTesting([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/sorvel shell_XXXXXX";  // a space, to be encoded in the address
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/script.lua";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    // "表紙.lua": UTF-8 on the disk, Shift-JIS in the program.
    const std::string japanese = dir + "/\xE8\xA1\xA8\xE7\xB4\x99.lua";
    f = std::fopen(japanese.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    EXPECT_TRUE(ShellOpen(file));
    EXPECT_TRUE(ShellOpen(dir + "/"));
    EXPECT_TRUE(ShellOpen("https://example.org/page"));
    // The second byte of the first character is 0x5C, an ASCII backslash, so a conversion going
    // byte by byte would spoil the name.
    EXPECT_TRUE(ShellOpen(dir + "/\x95\x5C\x8E\x86.lua"));
    EXPECT_TRUE(ShellOpen("https://example.org/\x95\x5C"));
    EXPECT_FALSE(ShellOpen(dir + "/missing.lua"));
    EXPECT_FALSE(ShellOpen(""));
    EXPECT_FALSE(ShellOpen(file + "\x81"));  // a lone lead byte is no character: refused
    // Five accepted targets were recorded; the three refused ones never reached the opener.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0].rfind("file:///tmp/sorvel%20shell_", 0), 0u) << opened[0];
    EXPECT_EQ(opened[2], "https://example.org/page");
    EXPECT_NE(opened[3].find("/%E8%A1%A8%E7%B4%99.lua"), std::string::npos) << opened[3];
    EXPECT_EQ(opened[4], "https://example.org/%E8%A1%A8");

    SetShellOpenerForTesting(nullptr);
    // The files go first, as rmdir removes only an empty directory.
    std::remove(japanese.c_str());
    std::remove(file.c_str());
    rmdir(dir.c_str());
}

}  // namespace
}  // namespace platform
