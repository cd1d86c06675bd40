// Folder scans: extensions lowered before the filter sees them, subfolders' files in place, nothing
// entered twice through a link loop, and Shift-JIS names from the UTF-8 file system.
#include "support/file_enum.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/test_tools.h"

namespace tavu {
namespace {

using testtools::ScratchFolder;
using testtools::WriteWholeFile;

class FileEnumTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        root = dir.Path() + "/";
        ASSERT_EQ(mkdir((root + "sub").c_str(), 0700), 0);
        for (const char* name : {"a.lua", "sub/b.lua", "z.lua", "Upper.LUA", "notes.txt", "README"})
            ASSERT_TRUE(WriteWholeFile(root + name, {1}));
    }
    ScratchFolder dir;
    std::string root;
};

TEST_F(FileEnumTest, SubfolderFilesComeAtTheirPlaceAndExtensionsAreLowered) {
    CFileEnum scan;
    scan.AddExtension(".lua");
    scan.Scan(root, true);
    EXPECT_EQ(scan.files, (std::vector<std::string>{root + "Upper.LUA", root + "a.lua", root + "sub/b.lua",
                                                    root + "z.lua"}));
    scan.Clear();
    scan.Scan(root, false);
    EXPECT_EQ(scan.GetCount(), 3);
    scan.Scan(root, false);  // not cleared: appended again
    EXPECT_EQ(scan.GetCount(), 6);
    EXPECT_EQ(scan.GetFile(-1), "");
    EXPECT_EQ(scan.GetFile(6), "");
    EXPECT_EQ(scan.GetFile(5), root + "z.lua");

    CFileEnum capitals;  // a filter in capitals never matches: extensions are compared lowered
    capitals.AddExtension(".LUA");
    capitals.Scan(root, true);
    EXPECT_EQ(capitals.GetCount(), 0);

    CFileEnum all;
    all.Scan(root, false);
    EXPECT_EQ(all.GetCount(), 5);  // files without an extension included, folders not
    EXPECT_TRUE(all.AcceptsExtension(""));

    CFileEnum missing;
    missing.Scan(root + "nowhere/", true);
    EXPECT_EQ(missing.GetCount(), 0);
}

TEST_F(FileEnumTest, LinkLoopsEndAndNamesComeAsShiftJis) {
    ASSERT_EQ(symlink("..", (root + "sub/up").c_str()), 0);
    ASSERT_EQ(symlink((root + "sub").c_str(), (root + "sub/self").c_str()), 0);
    // "表紙.lua" on the disk in UTF-8.
    ASSERT_TRUE(WriteWholeFile(root + "\xE8\xA1\xA8\xE7\xB4\x99.lua", {1}));
    CFileEnum scan;
    scan.AddExtension(".lua");
    scan.Scan(root, true);
    EXPECT_EQ(scan.files, (std::vector<std::string>{root + "Upper.LUA", root + "a.lua", root + "sub/b.lua",
                                                    root + "z.lua", root + "\x95\x5C\x8E\x86.lua"}));
}

}  // namespace
}  // namespace tavu
