#include "platform/fs_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/fs_file.h"
#include "platform/fs_folder.h"
#include "platform/fs_save_file.h"
#include "platform/temp_folder.h"
#include "platform/test_tools.h"

using namespace platform;
using tavu::testtools::ScratchFolder;

namespace {

// "表紙" (cover) in Shift-JIS: the trail byte of the first character is 0x5C, the byte of '\'.
const std::string kCoverSjis = "\x95\x5C\x8E\x86";
const std::string kCoverUtf8 = "\xE8\xA1\xA8\xE7\xB4\x99";

bool ExistsUtf8(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string ReadAll(const std::string& sjisPath) {
    std::FILE* f = OpenFile(sjisPath, "rb");
    if (!f) return "<missing>";
    std::string s;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

}  // namespace

TEST(FsPath, ConvertsJapaneseNamesBothWays) {
    std::string utf8, back;
    ASSERT_TRUE(SjisPathToSystem("dir/" + kCoverSjis + ".svk", &utf8));
    EXPECT_EQ(utf8, "dir/" + kCoverUtf8 + ".svk");
    ASSERT_TRUE(SystemNameToSjis(utf8, &back));
    EXPECT_EQ(back, "dir/" + kCoverSjis + ".svk");
    // Half-width katakana and a question mark that really is one.
    ASSERT_TRUE(SjisPathToSystem("\xB6\xC5?", &utf8));
    EXPECT_EQ(utf8, "\xEF\xBD\xB6\xEF\xBE\x85?");
}

TEST(FsPath, RefusesNamesThatWouldComeBackDifferent) {
    const std::vector<std::string> badSjis = {
        std::string("a\x81", 2),      // lead byte at the end
        std::string("\x81\x20.txt"),  // lead byte followed by a space
        std::string("\x81?.txt"),     // lead byte followed by a question mark
        std::string("a\x80"
                    "b"),  // not a character in code page 932
        std::string("a\xFD"
                    "b"),
        std::string("a\0b", 3),  // a zero byte would cut the name short
    };
    for (const std::string& s : badSjis) {
        std::string out = "unchanged";
        errno = 0;
        EXPECT_FALSE(SjisPathToSystem(s, &out)) << testing::PrintToString(s);
        EXPECT_EQ(errno, kUnrepresentableName);
        EXPECT_EQ(out, "unchanged");
    }
    const std::vector<std::string> badUtf8 = {
        "caf\xC3\xA9",           // é is not in code page 932
        "\xF0\x9F\x98\x80.png",  // an emoji
        "\xC0\xAF"
        "etc",  // overlong '/'
        "a\xFF"
        "b",         // not UTF-8 at all
        "\xE8\xA1",  // cut-off character
    };
    for (const std::string& s : badUtf8) {
        std::string out = "unchanged";
        errno = 0;
        EXPECT_FALSE(SystemNameToSjis(s, &out)) << testing::PrintToString(s);
        EXPECT_EQ(errno, kUnrepresentableName);
        EXPECT_EQ(out, "unchanged");
    }
}

TEST(FsFile, JapaneseNamesReachRealFilesAndBadNamesReachNothing) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string folder = dir.Path() + "/" + kCoverSjis;  // the scratch path is ASCII
    ASSERT_TRUE(MakeFolder(folder));
    EXPECT_FALSE(MakeFolder(folder));
    const std::string file = folder + "/" + kCoverSjis + ".txt";
    std::FILE* f = OpenFile(file, "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("hello", f);
    std::fclose(f);
    EXPECT_TRUE(ExistsUtf8(dir.Path() + "/" + kCoverUtf8 + "/" + kCoverUtf8 + ".txt"));

    PathInfo info;
    ASSERT_TRUE(StatPath(file, &info));
    EXPECT_EQ(info.size, 5u);
    EXPECT_FALSE(info.isFolder);
    ASSERT_TRUE(StatPath(folder, &info));
    EXPECT_TRUE(info.isFolder);

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder, &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, kCoverSjis + ".txt");

    const std::string renamed = folder + "/b.txt";
    EXPECT_TRUE(RenamePath(file, renamed));
    EXPECT_EQ(ReadAll(renamed), "hello");
    EXPECT_TRUE(RemoveFile(renamed));
    EXPECT_TRUE(RemoveFolder(folder));
    EXPECT_FALSE(ExistsUtf8(dir.Path() + "/" + kCoverUtf8));

    // A refused name creates nothing, under any name.
    const std::string bad = dir.Path() + "/x\x81";
    errno = 0;
    EXPECT_EQ(OpenFile(bad, "wb"), nullptr);
    EXPECT_EQ(errno, kUnrepresentableName);
    EXPECT_FALSE(MakeFolder(bad));
    EXPECT_FALSE(StatPath(bad, &info));
    ASSERT_TRUE(ListFolder(dir.Path(), &entries));
    EXPECT_TRUE(entries.empty());
}

TEST(FsFolder, ListsSortedSkipsForeignNamesAndScansWithoutLinkLoops) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string& d = dir.Path();
    for (const std::string name : {"z.lua", "a.lua", "sub/b.lua", "sub/deeper/c.lua", "caf\xC3\xA9.lua"}) {
        if (name.find('/') != std::string::npos)
            mkdir((d + "/" + name.substr(0, name.rfind('/'))).c_str(), 0700);
        ASSERT_TRUE(tavu::testtools::WriteWholeFile(d + "/" + name, {1}));
    }
    // A link back up to the top, one down into a sibling, and one that points nowhere.
    ASSERT_EQ(symlink("../..", (d + "/sub/deeper/up").c_str()), 0);
    ASSERT_EQ(symlink("sub/deeper", (d + "/link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (d + "/dangling").c_str()), 0);

    std::vector<FolderEntry> entries;
    int skipped = 0;
    ASSERT_TRUE(ListFolder(d, &entries, &skipped));
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.lua", "dangling", "link", "sub", "z.lua"}));
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_TRUE(entries[2].isLink);
    EXPECT_FALSE(entries[1].isFolder);

    std::vector<std::string> files;
    ScanFolderTree(d + "/", true, [&](const std::string& path, const FolderEntry&) {
        files.push_back(path.substr(d.size() + 1));
    });
    // "sub/deeper/up" leads back to the top, which is being scanned: not entered. "link" reaches
    // sub/deeper from the side, which is no loop.
    EXPECT_EQ(files, (std::vector<std::string>{"a.lua", "dangling", "link/c.lua", "sub/b.lua",
                                               "sub/deeper/c.lua", "z.lua"}));
    files.clear();
    ScanFolderTree(d, false, [&](const std::string& path, const FolderEntry&) { files.push_back(path); });
    EXPECT_EQ(files, (std::vector<std::string>{d + "/a.lua", d + "/dangling", d + "/z.lua"}));

    EXPECT_FALSE(ListFolder(d + "/missing", &entries));
    EXPECT_TRUE(entries.empty());
}

TEST(FsSaveFile, ReplacesOnlyOnCommit) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string target = dir.Path() + "/" + kCoverSjis + ".xml";
    {
        SaveFile s;
        ASSERT_TRUE(s.Open(target));
        std::fputs("old", s.Stream());
        ASSERT_TRUE(s.Commit());
    }
    chmod((dir.Path() + "/" + kCoverUtf8 + ".xml").c_str(), 0640);
    {
        SaveFile s;
        ASSERT_TRUE(s.Open(target));
        std::fputs("abandoned", s.Stream());
        EXPECT_EQ(ReadAll(target), "old");  // untouched while writing
    }                                       // dropped without commit
    EXPECT_EQ(ReadAll(target), "old");
    {
        SaveFile s;
        ASSERT_TRUE(s.Open(target));
        std::fputs("new", s.Stream());
        ASSERT_TRUE(s.Commit());
    }
    EXPECT_EQ(ReadAll(target), "new");
    struct stat st;
    ASSERT_EQ(stat((dir.Path() + "/" + kCoverUtf8 + ".xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replacement keeps the permissions

    // Saving through a link replaces the file behind it and keeps the link.
    ASSERT_EQ(symlink((kCoverUtf8 + ".xml").c_str(), (dir.Path() + "/link.xml").c_str()), 0);
    {
        SaveFile s;
        ASSERT_TRUE(s.Open(dir.Path() + "/link.xml"));
        std::fputs("via link", s.Stream());
        ASSERT_TRUE(s.Commit());
    }
    PathInfo info;
    ASSERT_TRUE(StatPath(dir.Path() + "/link.xml", &info, false));
    EXPECT_TRUE(info.isLink);
    EXPECT_EQ(ReadAll(target), "via link");

    // Nothing is left behind: only the file and the link.
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(dir.Path(), &entries));
    EXPECT_EQ(entries.size(), 2u);

    SaveFile s;
    EXPECT_FALSE(s.Open(dir.Path() + "/missing/x.xml"));
    EXPECT_FALSE(s.Open(dir.Path()));  // a folder
    EXPECT_FALSE(s.Open(dir.Path() + "/\x81"));
}

TEST(TempFolder, IsPrivateAndEndsWithTheSeparator) {
    const std::string t = GetPrivateTempFolder();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), kPathSeparator);
    EXPECT_EQ(GetPrivateTempFolder(), t);
    PathInfo info;
    ASSERT_TRUE(StatPath(t, &info));
    EXPECT_TRUE(info.isFolder);
    struct stat st;
    std::string utf8;
    ASSERT_TRUE(SjisPathToSystem(t, &utf8));
    ASSERT_EQ(stat(utf8.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
