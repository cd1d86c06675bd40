// The two parts of a document are replaced as one: whatever step of a save fails, and wherever a
// save is killed, the document on the disk reads as the old version or as the new one, never as a
// mix of the two.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "formats/native/native_test_util.h"
#include "formats/native/svl_document.h"
#include "platform/fs_fault.h"
#include "platform/fs_save_file.h"

namespace tavu {
namespace {

namespace fs = std::filesystem;
using platform::EFileStep;

class SvlPairSave : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = native_test::TempPath("pair/");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = folder_ + "page.svl";
        platform::ClearFileFaultsForTesting();
    }
    void TearDown() override {
        platform::ClearFileFaultsForTesting();
        fs::remove_all(folder_);
    }

    // A version of the document: its one layer's name and the colour of a pixel tell which.
    static std::unique_ptr<CMangaEngine> Version(const char* name, uint32_t colour) {
        auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
        doc->NewDocument(64, 48, CMangaLayer::kKind32);
        CMangaLayer* layer = doc->GetLayerAt(0);
        layer->prop.name = name;
        layer->tiles32.SetPixel(10, 10, colour);
        return doc;
    }
    // "old", "new", or what a mixed or damaged pair reads as.
    std::string ReadsAs() {
        CMangaEngine back(nullptr, nullptr);
        // A missing companion would be said in a message box.
        if (!fs::exists(SvlCompanionPath(path_))) return "no companion";
        if (!LoadSvl(&back, path_, nullptr, nullptr)) return "unreadable";
        const CMangaLayer* layer = back.GetLayerAt(0);
        if (!layer) return "no layer";
        const uint32_t pixel = layer->tiles32.GetPixel(10, 10);
        if (layer->prop.name == "old" && pixel == kOld) return "old";
        if (layer->prop.name == "new" && pixel == kNew) return "new";
        return layer->prop.name + " with pixel " + std::to_string(pixel);
    }
    void SaveOld() {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_TRUE(SaveSvl(Version("old", kOld).get(), path_, nullptr));
        ASSERT_EQ(ReadsAs(), "old");
    }
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(folder_), fs::directory_iterator())); }

    static constexpr uint32_t kOld = 0xFF112233u;
    static constexpr uint32_t kNew = 0xFF445566u;
    std::string folder_, path_;
};

TEST_F(SvlPairSave, FailingAnyStepLeavesTheOldPairOrTheNewOneWhole) {
    // How often a save runs each step.
    SaveOld();
    const auto fresh = Version("new", kNew);
    platform::ClearFileFaultsForTesting();
    ASSERT_TRUE(SaveSvl(fresh.get(), path_, nullptr));
    const EFileStep steps[] = {EFileStep::kCreate, EFileStep::kWrite, EFileStep::kSync, EFileStep::kRename,
                               EFileStep::kRemove};
    int32_t runs[size_t(EFileStep::kCount)] = {};
    for (EFileStep step : steps) runs[size_t(step)] = platform::FileStepRunsForTesting(step);
    // The companion and the XML part each make, write, sync and rename a file; the companion is
    // renamed once more, into its usual name.
    EXPECT_EQ(runs[size_t(EFileStep::kRename)], 3);

    for (EFileStep step : steps) {
        for (int32_t n = 0; n < runs[size_t(step)]; ++n) {
            SaveOld();
            platform::ClearFileFaultsForTesting();
            platform::FailFileStepForTesting(step, n, EIO);
            const bool saved = SaveSvl(Version("new", kNew).get(), path_, nullptr);
            platform::ClearFileFaultsForTesting();
            EXPECT_EQ(ReadsAs(), saved ? "new" : "old") << "step " << int(step) << " run " << n;
            // The next save leaves the usual pair and nothing else.
            ASSERT_TRUE(SaveSvl(Version("new", kNew).get(), path_, nullptr));
            EXPECT_EQ(ReadsAs(), "new");
            EXPECT_EQ(Entries(), 2u) << "step " << int(step) << " run " << n;
        }
    }
}

// A save killed between its two renames: the XML part names the new companion, which still has
// its own name. The document reads as the new version, and the next save puts the companion in
// its place.
TEST_F(SvlPairSave, ASaveKilledBetweenItsRenamesReadsAsTheNewVersion) {
    SaveOld();
    platform::FailFileStepForTesting(EFileStep::kRename, 2, EIO);
    ASSERT_TRUE(SaveSvl(Version("new", kNew).get(), path_, nullptr));
    platform::ClearFileFaultsForTesting();
    EXPECT_EQ(Entries(), 3u);
    EXPECT_NE(SvlCompanionPath(path_), SvlBinaryPath(path_));
    EXPECT_EQ(ReadsAs(), "new");
    ASSERT_TRUE(SaveSvl(Version("new", kNew).get(), path_, nullptr));
    EXPECT_EQ(SvlCompanionPath(path_), SvlBinaryPath(path_));
    EXPECT_EQ(Entries(), 2u);
}

// A save killed before the XML part was replaced leaves a companion under its own name and a
// temporary file; the document reads as the old version, and the next save removes both.
TEST_F(SvlPairSave, LeftoversOfAKilledSaveAreRemovedByTheNextOne) {
    SaveOld();
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string companion = PendingSvlCompanionPath(path_, "0123456789abcdef");
    const std::string temporary = folder_ + ".sorvel-save-" + std::to_string(child) + "-Qx7abc";
    for (const std::string& name : {companion, temporary}) {
        std::ofstream(name, std::ios::binary) << std::string(4096, 'x');
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    EXPECT_EQ(ReadsAs(), "old");
    ASSERT_TRUE(SaveSvl(Version("new", kNew).get(), path_, nullptr));
    EXPECT_FALSE(fs::exists(companion));
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(Entries(), 2u);
    EXPECT_EQ(ReadsAs(), "new");
}

// Read-only parts are not replaced, whoever runs the program.
TEST_F(SvlPairSave, AReadOnlyPartIsNotReplaced) {
    for (const std::string& part : {path_, SvlBinaryPath(path_)}) {
        SaveOld();
        chmod(part.c_str(), 0444);
        platform::ClearLastSaveError();
        EXPECT_FALSE(SaveSvl(Version("new", kNew).get(), path_, nullptr)) << part;
        EXPECT_EQ(platform::LastSaveError(), EACCES);
        EXPECT_EQ(ReadsAs(), "old");
        EXPECT_EQ(Entries(), 2u);
        chmod(part.c_str(), 0644);
    }
}

}  // namespace
}  // namespace tavu
