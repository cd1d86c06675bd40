// The single-file container: round trip, header layout, refused containers, temporary parts, and a
// save killed in the middle.
#include "formats/native/svk_container.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "formats/native/native_test_util.h"
#include "formats/native/svl_document.h"
#include "image/file_read.h"

namespace tavu {
namespace {

using native_test::TempPath;

// A file that cannot be loaded gives an empty vector, just as an empty file does, so the two
// cannot be told apart by the result.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    CFileRead file;
    if (!file.Load(path)) return {};
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// Replaces what the file held. An empty vector skips fwrite, since its data() may be null, and
// leaves a file of zero bytes.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Looks through the whole temporary folder, so a part left by an earlier test would be counted
// too. rfind with position 0 tries only the start of the name, which makes it a prefix test.
int CountTemporaryParts() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(GetTempFolder()))
        if (e.path().filename().string().rfind("_Sorvel_svl_tmp_", 0) == 0) ++n;
    return n;
}

// memcpy, because the offset need not be aligned for a 32-bit read. The caller makes sure that
// four bytes exist at that offset.
uint32_t U32(const std::vector<uint8_t>& v, size_t at) {
    uint32_t x;
    std::memcpy(&x, v.data() + at, 4);
    return x;
}

TEST(SvkContainer, RoundTripAndHeaderLayout) {
    auto doc = native_test::MakeRichDocument();
    const std::string path = TempPath("rich.svk");
    ASSERT_TRUE(SaveSvk(doc.get(), path, nullptr));
    EXPECT_EQ(CountTemporaryParts(), 0);
    const std::vector<uint8_t> file = ReadWholeFile(path);
    ASSERT_GT(file.size(), 20u);
    // Seven letters, a zero byte and the four zero bytes of the reserved word make 12; a string
    // comparison would stop at the first zero.
    EXPECT_EQ(std::memcmp(file.data(), "svlpack\0\0\0\0\0", 12), 0);
    // Nothing may lie before, between or after the two parts beyond the header. The cast makes
    // this a size_t sum, not a 32-bit one.
    EXPECT_EQ(file.size(), 20 + size_t(U32(file, 12)) + U32(file, 16));
    EXPECT_EQ(std::string(file.begin() + 20, file.begin() + 25), "<?xml");
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(LoadSvk(&back, path, nullptr, nullptr));
    native_test::ExpectSameDocument(*doc, back);
    CImage32 thumb;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(LoadSvkThumbnail(&thumb, path, &w, &h));
    EXPECT_EQ(w, 700);
    EXPECT_EQ(CountTemporaryParts(), 0);
    std::remove(path.c_str());
}

TEST(SvkContainer, DamagedContainersAreRefusedWithoutLeavingParts) {
    auto doc = native_test::MakeRichDocument();
    const std::string path = TempPath("damaged.svk");
    ASSERT_TRUE(SaveSvk(doc.get(), path, nullptr));
    const std::vector<uint8_t> good = ReadWholeFile(path);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {{"eighth byte", 4, 0x6b000000u | 0x00636170u}, {"reserved", 8, 1}, {"X past end", 12, 0x7fffffff},
                 {"B past end", 16, 0xffffffffu}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // This case changes only the zero after the seven letters and leaves its at and value
        // unused; the others overwrite a whole 32-bit field. The B of 0xffffffff is 4294967295 as
        // an unsigned size but would be -1 as a signed one.
        if (std::string(c.what) == "eighth byte") bad[7] = 'x';
        else std::memcpy(bad.data() + c.at, &c.value, 4);
        WriteAll(path, bad);
        CMangaEngine back(nullptr, nullptr);
        EXPECT_FALSE(LoadSvk(&back, path, nullptr, nullptr)) << c.what;
        EXPECT_EQ(back.GetLayerCount(), 0) << c.what;
    }
    // Lengths shorter than the 20-byte header, the last by a single byte.
    for (size_t n : {size_t(0), size_t(5), size_t(19)}) {
        WriteAll(path, std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(n)));
        CMangaEngine back(nullptr, nullptr);
        EXPECT_FALSE(LoadSvk(&back, path, nullptr, nullptr)) << n;
    }
    // B = 0: the binary part splits into an empty file.
    std::vector<uint8_t> empty(good.begin(), good.begin() + 20 + ptrdiff_t(U32(good, 12)));
    // The copy stops where the XML part ends, so B at offset 16 has to be 0 for the header to
    // agree with the file: 20 + X + 0 bytes.
    std::memset(empty.data() + 16, 0, 4);
    WriteAll(path, empty);
    std::string xmlName, binName;
    ASSERT_TRUE(SplitSvk(path, &xmlName, &binName));
    EXPECT_TRUE(std::filesystem::exists(binName));
    EXPECT_EQ(std::filesystem::file_size(binName), 0u);
    std::remove(xmlName.c_str());
    std::remove(binName.c_str());
    // This covers the refused loads above as well: a part left by one of them would still be
    // counted here.
    EXPECT_EQ(CountTemporaryParts(), 0);
    std::remove(path.c_str());
}

// The save is stopped dead (the process ends) halfway through its layers: the previous file, and the
// previous pair of a two-file document, must be untouched.
bool ExitMidway(TProgressInfo) {
    // Runs only in the forked children, each with its own copy of the counter, so both rounds
    // start at 0. _exit drops unflushed stdio buffers and runs no cleanup, much as a kill would.
    static int calls = 0;
    if (++calls == 2) _exit(0);
    return true;
}

TEST(SvkContainer, SaveKilledInTheMiddleKeepsThePreviousFiles) {
    auto doc = native_test::MakeRichDocument();
    for (const char* name : {"killed.svk", "killed.svl"}) {
        const std::string path = TempPath(name);
        const bool svk = std::string(name).find(".svk") != std::string::npos;
        ASSERT_TRUE(svk ? SaveSvk(doc.get(), path, nullptr) : SaveSvl(doc.get(), path, nullptr));
        const std::vector<uint8_t> before = ReadWholeFile(path);
        const std::vector<uint8_t> beforeBin =
            svk ? std::vector<uint8_t>() : ReadWholeFile(SvlBinaryPath(path));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A clock that moves a second per reading lets every report through the pacing, so the
            // save stops at its second report however fast the machine is.
            SetProgressClockForTesting(+[]() -> uint32_t {
                static uint32_t ms = 0;
                return ms += 1000;
            });
            // Makes the new content differ from the saved one, so a file replaced too early shows
            // up in the byte comparison. The parent's document keeps its name, since the child
            // works on a copy.
            doc->GetLayerAt(0)->prop.name = "changed";
            svk ? SaveSvk(doc.get(), path, ExitMidway) : SaveSvl(doc.get(), path, ExitMidway);
            _exit(3);  // not reached: the save ends the process first
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // 0 comes from ExitMidway alone; a save that returned before its second report would end
        // the child with 3.
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(ReadWholeFile(path), before) << name;
        if (!svk) {
            EXPECT_EQ(ReadWholeFile(SvlBinaryPath(path)), beforeBin);
            std::remove(SvlBinaryPath(path).c_str());
        }
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace tavu
