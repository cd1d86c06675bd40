#include "support/path_text.h"

#include <gtest/gtest.h>

#include "support/sjis_scan.h"

using namespace tavu;

namespace {
// Shift-JIS bytes: 表 is 0x95 0x5C, ソ is 0x83 0x5C, 紙 is 0x8E 0x86, and 0x83 0x7C is ポ.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";
const std::string kKami = "\x8E\x86";
const std::string kPo = "\x83\x7C";
}  // namespace

TEST(SjisScan, TrailBytesAreNeverCompared) {
    EXPECT_EQ(FindLastCharSjis("a\\b\\c", '\\'), 3);
    EXPECT_EQ(FindLastCharSjis("x" + kHyo + "y", '\\'), -1);
    EXPECT_EQ(FindLastCharSjis(kHyo + "\\", '\\'), 2);
    EXPECT_EQ(FindLastCharSjis("abc", '\0'), -1);
    EXPECT_EQ(FindLastCharSjis(std::string("a/b\0/c", 6), '/'), 1);  // stops at the zero byte
    EXPECT_EQ(FindLastCharSjis("ab\x95", '\x95'), -1);               // lone lead byte at the end
    EXPECT_TRUE(IsSingleByteChar('a'));
    EXPECT_TRUE(IsSingleByteChar(0xA5));  // half-width katakana
    EXPECT_FALSE(IsSingleByteChar(0x81));
    EXPECT_FALSE(IsSingleByteChar(0xFC));
}

TEST(PathText, FileNameFolderAndExtension) {
    struct Case {
        std::string path, name, folder, ext;
    } cases[] = {
        {"/dir/file.svl", "file.svl", "/dir/", ".svl"},
        {"file.svl", "file.svl", "", ".svl"},
        {"/dir/", "", "/dir/", ""},
        {"/dir.x/file", "file", "/dir.x/", ""},
        {"a.tar.gz", "a.tar.gz", "", ".gz"},
        {".svl", ".svl", "", ".svl"},
        {"/" + kHyo + kKami + "/" + kSo + ".png", kSo + ".png", "/" + kHyo + kKami + "/", ".png"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(GetPathExtension(c.path), c.ext) << c.path;
    }
}

TEST(PathText, ReplaceExtensionLooksOnlyInTheFileName) {
    struct Case {
        std::string path, suffix, want;
    } cases[] = {
        {"/dir/a.svl", ".svlbin", "/dir/a.svlbin"},
        {"a.svl", ".svlbin", "a.svlbin"},
        {"/dir/a", ".svl", "/dir/a"},
        {"/dir/", ".svl", "/dir/"},
        {"", ".svl", ""},
        {"/dir.x/file", ".svlbin", "/dir.x/file"},  // the folder's dot is not the extension's
        {"/dir.x/a.b.svl", ".png", "/dir.x/a.b.png"},
        {"/" + kHyo + "/" + kSo + ".svl", ".svlbin", "/" + kHyo + "/" + kSo + ".svlbin"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplacePathExtension(c.path, c.suffix), c.want) << c.path;
}

TEST(PathText, ValidFileNames) {
    for (const std::string& bad :
         {std::string(), std::string("a/b"), std::string("a|b"), std::string("a\\b"), std::string("c:"),
          std::string("*"), std::string("a?"), std::string("<a>")})
        EXPECT_FALSE(IsValidFileName(bad)) << bad;
    // Double-byte characters whose trail byte is 0x5C or 0x7C are part of valid names.
    for (const std::string& good :
         {std::string("a\"b"), std::string("page 1.svl"), kHyo + kKami, kSo, kPo + "x"})
        EXPECT_TRUE(IsValidFileName(good)) << good;
}

TEST(PathText, LowerCasesAsciiOnly) {
    std::string ext = ".PNG";
    StringToLower(&ext);
    EXPECT_EQ(ext, ".png");
    std::string mixed = "A" + kHyo + "\xC5Z";
    StringToLower(&mixed);
    EXPECT_EQ(mixed, "a" + kHyo + "\xC5z");
}
