/*
 * Checks the file services against real files in a scratch folder. Files with Japanese names are
 * created under their UTF-8 names and looked up under the Shift-JIS ones, so the name conversion
 * is tested along with each lookup. Wildcard cases run through a table that asks both for
 * existence and for a folder.
 */
#include "support/file_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/test_tools.h"

using namespace tavu;
using namespace tavu::testtools;

namespace {
// The second byte of the first character is 5C, the ASCII code of the backslash, which byte-wise
// path handling could mistake for a separator.
const std::string kCoverSjis = "\x95\x5C\x8E\x86";  // "表紙"
const std::string kCoverUtf8 = "\xE8\xA1\xA8\xE7\xB4\x99";
}  // namespace

TEST(FileServices, SizesAndFolders) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string& d = dir.Path();
    ASSERT_TRUE(WriteWholeFile(d + "/five", {1, 2, 3, 4, 5}));
    ASSERT_TRUE(WriteWholeFile(d + "/" + kCoverUtf8, {1, 2}));
    EXPECT_EQ(GetFileSizeByName(d + "/five"), 5u);
    EXPECT_EQ(GetFileSizeByName(d + "/" + kCoverSjis), 2u);
    EXPECT_EQ(GetFileSizeByName(d + "/missing"), 0u);
    EXPECT_EQ(GetFileSizeByName(d), 0u);
    EXPECT_EQ(GetFileSizeByName(""), 0u);

    EXPECT_TRUE(PathExists(d));
    EXPECT_TRUE(PathExists(d + "/"));
    EXPECT_TRUE(IsExistingFolder(d + "/"));
    EXPECT_TRUE(PathExists(d + "/five"));
    EXPECT_FALSE(IsExistingFolder(d + "/five"));
    EXPECT_FALSE(PathExists(""));
    EXPECT_FALSE(IsExistingFolder(""));
    EXPECT_FALSE(PathExists(d + "/missing"));
    // A lone lead byte, an incomplete character, has to come back as not found.
    EXPECT_FALSE(PathExists(d + "/\x81"));

    const std::string t = GetTempFolder();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), '/');
    EXPECT_TRUE(IsExistingFolder(t));
}

TEST(FileServices, WildcardsMatchTheFoldersEntriesAndLiteralNamesMatchThemselves) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string& d = dir.Path();
    ASSERT_TRUE(WriteWholeFile(d + "/a.lua", {1}));
    ASSERT_TRUE(WriteWholeFile(d + "/" + kCoverUtf8 + ".txt", {1}));
    // Both wildcard characters are legal in a file name here, so this file must be found by its
    // literal name.
    ASSERT_TRUE(WriteWholeFile(d + "/lit*eral?", {1}));
    ASSERT_EQ(mkdir((d + "/scripts").c_str(), 0700), 0);

    struct Case {
        std::string name;
        bool exists;
        bool folder;
    };
    const Case cases[] = {
        {"*.lua", true, false},
        {"?.LUA", true, false},  // ASCII case is ignored when matching
        {"??.lua", false, false},
        {"a.l*a", true, false},
        {"*.png", false, false},
        {"scr*", true, true},
        {"\x95\x5C*", true, false},      // "表*"
        {"?\x8E\x86.txt", true, false},  // "?紙.txt": one '?' is one double-byte character
        {"??\x8E\x86.txt", false, false},
        {"lit*eral?", true, false},  // exists as written
        {"lit*", true, false},
        {"x*", false, false},
    };
    // The name is printed on failure, since the loop's checks share the same source lines.
    for (const Case& c : cases) {
        EXPECT_EQ(PathExists(d + "/" + c.name), c.exists) << c.name;
        EXPECT_EQ(IsExistingFolder(d + "/" + c.name), c.folder) << c.name;
    }
    // Wildcards in a folder part are not expanded.
    EXPECT_FALSE(PathExists(d + "/scr*/x"));
}
