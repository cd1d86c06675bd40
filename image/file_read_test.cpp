#include "image/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "platform/test_tools.h"

using tavu::CFileRead;
using namespace tavu::testtools;

namespace {
std::vector<uint8_t> Loaded(const CFileRead& r) {
    return r.GetData() ? std::vector<uint8_t>(r.GetData(), r.GetData() + r.GetSize())
                       : std::vector<uint8_t>{};
}
}  // namespace

TEST(FileRead, LoadsWholeFilesAndKeepsOldDataOnEveryFailure) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string a = dir.Path() + "/a.bin", b = dir.Path() + "/b.bin", empty = dir.Path() + "/e.bin";
    ASSERT_TRUE(WriteWholeFile(a, {1, 2, 3, 4, 5}));
    ASSERT_TRUE(WriteWholeFile(b, {9}));
    ASSERT_TRUE(WriteWholeFile(empty, {}));
    ASSERT_EQ(mkfifo((dir.Path() + "/pipe").c_str(), 0600), 0);

    CFileRead r;
    EXPECT_EQ(r.GetData(), nullptr);
    EXPECT_FALSE(r.Load(a + "x"));
    EXPECT_EQ(r.GetData(), nullptr);
    ASSERT_TRUE(r.Load(a));
    EXPECT_EQ(Loaded(r), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    // Missing, empty, a folder, a pipe (which would wait for a writer) and a bad name all fail.
    for (const std::string& bad : {a + "x", empty, dir.Path(), dir.Path() + "/pipe", dir.Path() + "/\x81"}) {
        EXPECT_FALSE(r.Load(bad)) << bad;
        EXPECT_EQ(Loaded(r), (std::vector<uint8_t>{1, 2, 3, 4, 5})) << bad;
    }
    ASSERT_TRUE(r.Load(b));
    EXPECT_EQ(Loaded(r), std::vector<uint8_t>{9});
}

// Kernel attribute files state a size of a whole page but hold a short text: reading them is a short
// read, which must not pass for a whole file with an undefined tail.
TEST(FileRead, ShortReadFails) {
    const char* path = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat st;
    std::vector<uint8_t> real;
    if (stat(path, &st) != 0 || !ReadWholeFile(path, &real) || real.size() >= uint64_t(st.st_size)) {
        GTEST_SKIP() << "no file here states a larger size than it holds";
    }
    CFileRead r;
    ASSERT_FALSE(r.Load(path));
    EXPECT_EQ(r.GetData(), nullptr);
}
