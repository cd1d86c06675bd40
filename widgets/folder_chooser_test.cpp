// The folder chooser's answer is ready for a file name: exactly one separator at its end, found by
// reading the path as Shift-JIS so that a trail byte is never taken for one.
#include <gtest/gtest.h>

#include "platform/services_folder_dialog.h"
#include "platform/test_app.h"
#include "widgets/folder_chooser.h"

using namespace tavu;

TEST(FolderChooser, TrailingSeparatorReadsThePathAsShiftJis) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"/", "/"},                                   // the root already ends with one
        {"/home/pages", "/home/pages/"},
        {"/home/pages/", "/home/pages/"},
        {"/home/\x95\x5c", "/home/\x95\x5c/"},        // 表: its trail byte is the backslash code
        {"/home/\x83\x5c/", "/home/\x83\x5c/"},       // ソ then a real separator
        {"/home/a\x81/", "/home/a\x81//"},            // a lead byte swallows the byte after it
        {"/home/\xb1", "/home/\xb1/"},                // a single-byte kana
    };
    for (const Case& c : cases) {
        std::string result;
        AddTrailingBackslash(result, c.path);
        EXPECT_EQ(result, c.expected) << c.path;
    }
}

TEST(FolderChooser, ChoiceAndCancel) {
    platform::EnsureTestApp();
    TBrowseState state;
    std::string result = "stale";
    platform::PushScriptedFolderAnswer("/home/pages");
    BrowseForFolder(result, state, nullptr);
    EXPECT_EQ(result, "/home/pages/");
    EXPECT_EQ(state.path, "/home/pages");
    platform::PushScriptedFolderAnswer("");
    BrowseForFolder(result, state, nullptr);
    EXPECT_EQ(result, "");
}
