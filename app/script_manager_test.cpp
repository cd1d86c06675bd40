// The script manager window and the new-script dialog, driven through their controls.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/shell_fixture.h"
#include "platform/forms_edit.h"
#include "platform/forms_list_box.h"
#include "platform/forms_memo.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "script/script_windows.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;

// Each test works on its own small tree of scripts under root_, which SetUp makes afresh, and
// points the window or dialog at it through rootFolder, except the first-start test, which checks
// the folder the manager begins with. The tests press, type and click on the controls, then
// compare what these show with main_->CurrentScriptPath and with the files on disk.
class ScriptManagerTest : public ShellFixture {
protected:
    void SetUp() override {
        // The trailing slash is part of the value: file paths are made by plain appending, and the
        // status bar is compared with this very string.
        root_ = GetPrivateTempFolder() + "/scripts_root/";
        // Files saved by an earlier test are removed first, since a changed one.lua would break
        // the next test. mkdir -p on the subfolder makes the root as well.
        std::system(("rm -rf '" + root_ + "' && mkdir -p '" + root_ + "sub'").c_str());
        Write(root_ + "one.lua", "svl_dialog_ok('one')\n");
        Write(root_ + "sub/TWO.LUA", "x = 2\n");
        Write(root_ + "notes.txt", "not a script\n");
    }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // Write returns. Binary mode keeps the newlines as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // A press of the mouse on line i, as the user selects a script.
    static void PressLine(TFormScriptManage* form, int i) {
        test::MouseDown(form->ListBox, 10, 16 * i + 8);
        test::MouseUp(form->ListBox, 10, 16 * i + 8);
        test::Pump();
    }
    std::string root_;
};

TEST_F(ScriptManagerTest, NewScriptNamesAndTheirCheck) {
    TFormScriptNew* form = FormScriptNew();
    ASSERT_NE(form, nullptr);
    form->rootFolder = [this] { return root_; };
    // Only what follows the last dot is replaced, so "a.b.c" gives "a.b.lua", and a folder part
    // stays in front. An empty name still gives ".lua", so the check below has to refuse it
    // separately.
    const std::pair<const char*, const char*> names[] = {
        {"abc", "abc.lua"}, {"abc.txt", "abc.lua"}, {"abc.", "abc.lua"}, {"a.b.c", "a.b.lua"}, {"", ".lua"},
        {"sub/x", "sub/x.lua"}};
    for (const auto& n : names) {
        form->EditName->SetText(n.first);
        EXPECT_EQ(form->GetScriptFileName(), n.second) << n.first;
    }
    struct TCheck {
        const char* name;
        bool ok;
        const char* status;
    };
    const TCheck checks[] = {
        {"", false, ""},
        {"one.txt", false, "one.lua は既に存在しています"},
        {"three", true, "three.lua を作成します"},
        // A name of wildcards that match an existing script counts as existing.
        {"o*", false, "o*.lua は既に存在しています"},
    };
    for (const TCheck& c : checks) {
        form->EditName->SetText(c.name);
        uint16_t key = 'A';
        // SetText stands in for typing, and the handler is called by hand to run the check on the
        // new text.
        form->EditName->OnKeyUp(form->EditName, key, 0);
        EXPECT_EQ(form->BitBtn1->Enabled(), c.ok) << c.name;
        EXPECT_EQ(SjisToUtf8(form->StatusBar->SimpleText()), c.status) << c.name;
    }
    // The lambda set above captures this test object, so it must not stay in the dialog after the
    // test ends.
    form->rootFolder = [] { return FormScriptManage()->rootFolder; };
}

// A first start puts the sample scripts into the settings folder, and the manager starts there.
TEST_F(ScriptManagerTest, AFirstStartListsTheSampleScripts) {
    TFormScriptManage* form = FormScriptManage();
    ASSERT_NE(form, nullptr);
    const std::string samples = main_->settingsFolder + "scripts/";
    EXPECT_EQ(form->rootFolder, samples);
    ASSERT_TRUE(main_->ChooseMenuItem("ScriptManageItem"));
    test::Pump();
    EXPECT_EQ(form->StatusBar->SimpleText(), samples);
    std::vector<std::string> names;
    for (int i = 0; i < form->ListBox->Items().Count(); ++i) names.push_back(form->ListBox->Items().Strings(i));
    // Sorted because the order of the list is not part of what is checked.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"half_size_copy.lua", "halftone_page.lua", "panel_layout.lua",
                                               "save_bmp_png.lua"}));
    // A sample runs from there as any script does.
    PressLine(form, 0);
    EXPECT_TRUE(form->BitBtnExec->Enabled());
    // scripts.files runs parallel to the lines of the list and holds full paths, where the lines
    // show bare file names.
    EXPECT_EQ(main_->CurrentScriptPath, form->scripts.files[0]);
    form->BitBtnCancel->Click();
    test::Pump();
}

TEST_F(ScriptManagerTest, ListsLoadsSavesAndRunsTheSavedFile) {
    TFormScriptManage* form = FormScriptManage();
    ASSERT_NE(form, nullptr);
    form->rootFolder.clear();
    // Clicking the parent item stands for opening the menu, so the state of its items is read only
    // after it.
    main_->Item("ScriptItem")->Click();
    ASSERT_TRUE(main_->ChooseMenuItem("ScriptManageItem"));
    test::Pump();
    EXPECT_TRUE(form->Visible());
    main_->Item("ScriptItem")->Click();
    EXPECT_FALSE(main_->Item("ScriptManageItem")->Enabled()) << "while the window is shown";
    EXPECT_EQ(SjisToUtf8(form->StatusBar->SimpleText()), "ルートフォルダが指定されていません");
    form->ScriptItem->Click();
    EXPECT_FALSE(form->ScriptNewItem->Enabled());

    form->rootFolder = root_;
    form->RefreshList();
    // Two of the three files are listed: the subfolder is searched, the extension matches in
    // either case, and notes.txt is left out.
    ASSERT_EQ(form->ListBox->Items().Count(), 2);
    EXPECT_EQ(form->StatusBar->SimpleText(), root_);
    std::vector<std::string> names = {form->ListBox->Items().Strings(0), form->ListBox->Items().Strings(1)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"TWO.LUA", "one.lua"}));
    const int one = form->ListBox->Items().Strings(0) == "one.lua" ? 0 : 1;

    EXPECT_FALSE(form->BitBtnExec->Enabled());
    PressLine(form, one);
    // rfind with position 0 tests only how the text starts, which leaves the memo free in how it
    // ends its lines.
    EXPECT_EQ(form->Memo->Text().rfind("svl_dialog_ok('one')", 0), 0u);
    EXPECT_TRUE(form->BitBtnExec->Enabled());
    EXPECT_TRUE(form->ButtonEdit->Enabled());
    EXPECT_FALSE(form->ButtonSave->Enabled());
    EXPECT_EQ(main_->CurrentScriptPath, root_ + "one.lua");

    // An edit not saved is not what runs.
    form->Memo->SetText("svl_dialog_ok('edited')\n");
    // The key press follows SetText so that the change counts as the user's edit, which enables
    // Save.
    test::KeyDown(form->Memo, 'X');
    EXPECT_TRUE(form->ButtonSave->Enabled());
    // Spare answers keep an unexpected box from waiting for a user. Those left over are cleared
    // after the run, or they would answer later questions.
    for (int i = 0; i < 4; ++i) PushScriptedMessageBoxAnswer(1);
    ClearShownMessageBoxes();
    form->BitBtnExec->Click();
    test::Pump();
    ClearScriptedMessageBoxAnswers();
    ASSERT_GE(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "one");
    form->ButtonSave->Click();
    EXPECT_FALSE(form->ButtonSave->Enabled());
    EXPECT_NE(Read(root_ + "one.lua").find("edited"), std::string::npos);

    // Showing the window again starts from an empty editor.
    form->Hide();
    form->Show();
    test::Pump();
    EXPECT_EQ(form->Memo->Text(), "");
    EXPECT_FALSE(form->BitBtnExec->Enabled());

    form->SaveSettings();
    std::string stored;
    // The root folder is stored under the key "Left", whatever that name suggests; another key
    // would not find the stored folder.
    EXPECT_TRUE(main_->config.GetStr("ScriptManageWindow", "Left", stored));
    EXPECT_EQ(stored, root_);
    form->BitBtnCancel->Click();
    EXPECT_FALSE(form->Visible());
}

TEST_F(ScriptManagerTest, EditsAreGivenUpOnlyWhenTheUserSaysSo) {
    TFormScriptManage* form = FormScriptManage();
    ASSERT_NE(form, nullptr);
    form->rootFolder = root_;
    form->Show();
    test::Pump();
    ASSERT_EQ(form->ListBox->Items().Count(), 2);
    const int one = form->ListBox->Items().Strings(0) == "one.lua" ? 0 : 1, two = 1 - one;
    PressLine(form, one);
    form->Memo->SetText("svl_dialog_ok('kept')\n");
    test::KeyDown(form->Memo, 'X');
    ASSERT_TRUE(form->ButtonSave->Enabled());

    // No: the edits stay, and so does their line.
    ClearShownMessageBoxes();
    // Answer 4 is No, and the 3 pushed further down is Yes.
    PushScriptedMessageBoxAnswer(4);
    PressLine(form, two);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(SjisToUtf8(ShownMessageBoxes()[0].text), "one.lua の変更を保存せずに破棄しますか？");
    EXPECT_EQ(form->Memo->Text().rfind("svl_dialog_ok('kept')", 0), 0u);
    EXPECT_EQ(form->ListBox->ItemIndex(), one);
    EXPECT_EQ(main_->CurrentScriptPath, root_ + "one.lua");
    // A list made again keeps the line; Save writes the file the text came from, whatever line
    // is selected.
    form->RefreshList();
    EXPECT_EQ(form->ListBox->ItemIndex(), one);
    // Setting the index from code does not load the script as a press does, so the editor still
    // holds the text of one.lua while the other line is selected.
    form->ListBox->SetItemIndex(two);
    form->ButtonSave->Click();
    EXPECT_NE(Read(root_ + "one.lua").find("kept"), std::string::npos);
    EXPECT_EQ(Read(root_ + "sub/TWO.LUA"), "x = 2\n");

    // Yes: the other script is loaded and the edits are gone.
    form->Memo->SetText("lost\n");
    test::KeyDown(form->Memo, 'X');
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(3);
    PressLine(form, two);
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(form->Memo->Text().rfind("x = 2", 0), 0u);
    EXPECT_EQ(Read(root_ + "one.lua").find("lost"), std::string::npos);
    // Without edits nothing is asked.
    ClearShownMessageBoxes();
    PressLine(form, one);
    EXPECT_EQ(ShownMessageBoxes().size(), 0u);
    // The text comes from the file again: the saved "kept" is there, and the discarded "lost" is
    // not.
    EXPECT_EQ(form->Memo->Text().rfind("svl_dialog_ok('kept')", 0), 0u);
    form->BitBtnCancel->Click();
}

}  // namespace
}  // namespace tavu
