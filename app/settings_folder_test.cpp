// The settings folder and the shortcut file kept in it.
#include "app/settings_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_tools.h"
#include "shortcuts/shortcut_table.h"
#include "support/config_file.h"
#include "support/file_services.h"

namespace tavu {
namespace {

// Guards the state that outlives a test in the same process: the XDG_CONFIG_HOME variable, the
// shortcut table and the record of message boxes. SetUp copies the first two and TearDown puts
// them back, so the tests may change them freely.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string because a later setenv may invalidate the pointer that getenv
        // returned.
        oldXdg_ = old ? old : "";
        // An unset and an empty variable both leave oldXdg_ empty; this flag tells TearDown
        // whether to unset the variable or set it back to empty.
        hadXdg_ = old != nullptr;
        SaveShortcutsTo(saved_);
    }
    void TearDown() override {
        if (hadXdg_) {
            setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        RestoreShortcutsFrom(saved_);
        // The failed save's message is this test's: the next test of the process starts without it.
        platform::ClearShownMessageBoxes();
        platform::ClearScriptedMessageBoxAnswers();
    }
    testtools::ScratchFolder dir_;
    std::string oldXdg_;
    bool hadXdg_ = false;
    ShortcutTable saved_;
};

TEST_F(SettingsFolderTest, ProgramFolderWithConfigElseSorvelUnderTheUsersConfigFolder) {
    const std::string program = dir_.Path() + "/program";
    const std::string config = dir_.Path() + "/config";
    ASSERT_TRUE(testtools::CommandWorks("mkdir '" + program + "'"));
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);  // not there yet: made on the way

    EXPECT_EQ(FindSettingsFolder(program), config + "/Sorvel/");
    EXPECT_TRUE(IsExistingFolder(config + "/Sorvel"));
    EXPECT_EQ(FindSettingsFolder(program + "/"), config + "/Sorvel/");  // existing folder kept

    // An empty file is enough, since only its existence is tested. It takes precedence although
    // config/Sorvel was made above.
    ASSERT_TRUE(testtools::WriteWholeFile(program + "/config.xml", {}));
    EXPECT_EQ(FindSettingsFolder(program), program + "/");

    // A configuration folder that cannot be made leaves the program's folder.
    ASSERT_TRUE(testtools::CommandWorks("rm '" + program + "/config.xml'"));
    // With a regular file in place of the folder, nothing can be made beneath it whatever rights
    // the user running the test has; a write-protected folder would not stop root.
    ASSERT_TRUE(testtools::WriteWholeFile(dir_.Path() + "/plainfile", {}));
    setenv("XDG_CONFIG_HOME", (dir_.Path() + "/plainfile").c_str(), 1);
    EXPECT_EQ(FindSettingsFolder(program), program + "/");
}

TEST_F(SettingsFolderTest, AFirstStartIsOneWithoutASettingsFile) {
    const std::string path = dir_.Path() + "/config.xml";
    CConfigFile config;
    // Nothing has been written at this path yet, so the missing file alone makes it a first start.
    EXPECT_TRUE(ReadSettingsFileIsFirstStart(&config, path));
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config><MainWindow>"
        "<Left type=\"num\" value=\"10\"/></MainWindow></Config>";
    ASSERT_TRUE(testtools::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end())));
    EXPECT_FALSE(ReadSettingsFileIsFirstStart(&config, path));
    // Starts at a value other than the file's 10, so the check below shows that GetNum filled it
    // in.
    int32_t left = 0;
    EXPECT_TRUE(config.GetNum("MainWindow", "Left", left));
    EXPECT_EQ(left, 10);
}

TEST_F(SettingsFolderTest, ShortcutsSurviveARestartAndAFailedSaveIsShown) {
    platform::EnsureTestApp();
    const std::string folder = dir_.Path() + "/";
    ResetShortcuts();
    gShortcutTable.key[cmdUndo] = 'Z';
    ASSERT_TRUE(SaveShortcutSettings(folder, nullptr));
    // Plays the part of the restart: the table in memory goes back to its defaults before the file
    // is loaded.
    ResetShortcuts();
    LoadShortcutSettings(folder);
    EXPECT_EQ(gShortcutTable.key[cmdUndo], 'Z');

    // Empties the record first, so that the single box counted below belongs to the failed save.
    platform::ClearShownMessageBoxes();
    // Queued before the save, because the box opens inside that call and no user is there to
    // answer it.
    platform::PushScriptedMessageBoxAnswer(1);
    // The folder "missing" is never created, so "shortcut.xml" cannot be written there.
    EXPECT_FALSE(SaveShortcutSettings(dir_.Path() + "/missing/", nullptr));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(platform::ShownMessageBoxes()[0].text.find("shortcut.xml"), std::string::npos);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].iconKind, 2);
}

}  // namespace
}  // namespace tavu
