/*
 * Checks the counted position, the error flags and the replacing of files against real files in a
 * scratch folder. The first test writes eight bytes, then reads them back through short reads,
 * seeks and a closed file, so its later expectations depend on the bytes written earlier. The
 * second runs a discarded, a failed and a completed save in turn on one path; the first two must
 * leave 1, 2, 3 there for the next step.
 */
#include "image/file_seek.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <vector>

#include "platform/test_tools.h"

using tavu::CFileSeek;
using namespace tavu::testtools;

namespace {
std::vector<uint8_t> Contents(const std::string& path) {
    std::vector<uint8_t> v;
    // An unreadable file gives bytes that no test expects, so it cannot pass for an empty one.
    if (!ReadWholeFile(path, &v)) v = {0xEE, 0xEE};
    return v;
}
}  // namespace

TEST(FileSeek, CountsBytesAndKeepsStickyErrorFlagsPerDirection) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.Path() + "/a.bin";

    CFileSeek f;
    EXPECT_TRUE(f.HasReadError());
    EXPECT_TRUE(f.HasWriteError());
    EXPECT_FALSE(f.OpenRead(path));  // missing
    ASSERT_TRUE(f.OpenWrite(path));
    EXPECT_FALSE(f.HasWriteError());
    EXPECT_TRUE(f.HasReadError());  // opening for writing leaves the read flag alone
    EXPECT_TRUE(f.WriteValue(0x1234, 2));
    EXPECT_TRUE(f.WriteValue(0x1234, 1));
    EXPECT_FALSE(f.WriteValue(0x1234, 5));
    EXPECT_FALSE(f.WriteValue(0x1234, 0));
    EXPECT_TRUE(f.WriteValue(-2, 4));
    // 2 + 1 + 4 bytes: sizes 5 and 0 are refused before anything is counted.
    EXPECT_EQ(f.GetPosition(), 7);
    EXPECT_TRUE(f.PadToAlign(2));  // one zero byte
    EXPECT_TRUE(f.PadToAlign(4));  // already a multiple of 4
    EXPECT_EQ(f.GetPosition(), 8);
    EXPECT_FALSE(f.Write("x", 0));
    f.Close();
    EXPECT_FALSE(f.HasWriteError());  // survives Close
    EXPECT_EQ(f.GetPosition(), 0);
    EXPECT_EQ(Contents(path), (std::vector<uint8_t>{0x34, 0x12, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0}));

    ASSERT_TRUE(f.OpenRead(path));
    EXPECT_FALSE(f.HasReadError());
    uint8_t b[8] = {};
    EXPECT_FALSE(f.Read(b, 0));
    EXPECT_FALSE(f.HasReadError());  // a zero-length read touches nothing
    EXPECT_TRUE(f.Read(b, 3));
    EXPECT_TRUE(f.SkipToAlign(2));  // skips one byte of the counted position
    EXPECT_EQ(f.GetPosition(), 4);
    EXPECT_TRUE(f.Read(b, 2));
    EXPECT_EQ(b[0], 0xFF);
    // The position is 6 and two bytes are left, so asking for 8 fails, yet the count goes to 6 + 8
    // = 14.
    EXPECT_FALSE(f.Read(b, 8));      // short read
    EXPECT_EQ(f.GetPosition(), 14);  // counts what was asked for
    EXPECT_TRUE(f.HasReadError());
    EXPECT_TRUE(f.Rewind());
    EXPECT_TRUE(f.Read(b, 1));
    EXPECT_TRUE(f.HasReadError());  // sticky
    // Goes back from 1 to 0, so the next two bytes are 0x34 and 0x12; the set error flag stops
    // neither seeks nor reads.
    EXPECT_TRUE(f.Skip(-1));
    EXPECT_TRUE(f.Read(b, 2));
    EXPECT_EQ(b[1], 0x12);
    f.Close();
    EXPECT_FALSE(f.Read(b, 1));
    EXPECT_FALSE(f.Skip(1));
}

TEST(FileSeek, WritingNeverLosesThePreviousFile) {
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.Path() + "/doc.bin";
    ASSERT_TRUE(WriteWholeFile(path, {1, 2, 3}));

    {
        CFileSeek f;
        ASSERT_TRUE(f.OpenWrite(path));
        EXPECT_TRUE(f.Write("abc", 3));
        EXPECT_EQ(Contents(path), (std::vector<uint8_t>{1, 2, 3}));  // not truncated at open
        f.Discard();
        EXPECT_FALSE(f.IsOpen());
    }
    EXPECT_EQ(Contents(path), (std::vector<uint8_t>{1, 2, 3}));

    // A write that fails part-way (the file-size limit stands in for a full disk) leaves the old file.
    {
        // By default this signal ends the process; ignored, the write over the limit returns an
        // error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        CFileSeek f;
        bool opened = f.OpenWrite(path);
        std::vector<uint8_t> big(100000, 7);
        const bool wrote = opened && f.Write(big.data(), int64_t(big.size()));
        f.Close();
        // Restored before the assertions, since a failing ASSERT_TRUE leaves the test at once and
        // the small limit would stay on for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        ASSERT_TRUE(opened);
        EXPECT_FALSE(wrote);
        EXPECT_TRUE(f.HasWriteError());
    }
    EXPECT_EQ(Contents(path), (std::vector<uint8_t>{1, 2, 3}));

    {
        CFileSeek f;
        ASSERT_TRUE(f.OpenWrite(path));
        EXPECT_TRUE(f.Write("abc", 3));
    }  // the destructor closes, which completes the save
    EXPECT_EQ(Contents(path), (std::vector<uint8_t>{'a', 'b', 'c'}));

    CFileSeek f;
    EXPECT_FALSE(f.OpenWrite(dir.Path() + "/no/such/folder.bin"));
    // A new object starts with the flag set, and only a successful open clears it.
    EXPECT_TRUE(f.HasWriteError());
}
