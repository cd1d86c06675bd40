// File > Environment Setting from the menu to the settings files and back: what OK takes is written
// to config.xml and label.xml as the main window closes, and the next start reads it again; the save
// options it takes hold for the next save of the documents already open.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell_fixture.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "shortcuts/form_env.h"

namespace tavu {
namespace {

using namespace platform;

class PreferencesRoundTrip : public ShellFixture {};

TEST_F(PreferencesRoundTrip, OkValuesReachBothFilesAndComeBack) {
    test::RunSoon([] {
        TFormEnv& f = *FormEnv;
        f.ComboBoxLong->SetText("4096");  // beyond the largest size: kept at 2048
        test::ChooseComboItem(f.ComboBoxRotDeg, 1);
        f.EditLabels[0][2]->SetText("Pens");
        f.EditLabels[2][5]->SetText("Skin");
        f.EditLayer[3]->SetText("Ink");
        if (!f.CheckBoxNavi->Checked()) test::Click(f.CheckBoxNavi, 4, 4);
        f.BitBtnOk->Click();
    });
    ASSERT_TRUE(main_->ChooseMenuItem("FileEnvItem"));
    test::Pump();
    EXPECT_EQ(main_->thumbWidth, 2048);
    EXPECT_EQ(main_->system.viewRotationStep, 45);
    EXPECT_TRUE(main_->naviHighQuality);

    TCloseAction action = TCloseAction::Hide;
    main_->FormClose(main_, action);
    main_->StartTimers();
    main_->thumbWidth = 1;
    main_->system.viewRotationStep = 90;
    main_->naviHighQuality = false;
    main_->layerNames[3].clear();
    main_->brushSetLabels[2].clear();
    main_->config = CConfigFile();
    ASSERT_TRUE(main_->config.Load(main_->settingsFolder + "config.xml"));
    main_->LoadMainSettings();
    main_->labels = CConfigFile();
    ASSERT_TRUE(main_->labels.Load(main_->settingsFolder + "label.xml"));
    main_->LoadSetLabels();
    EXPECT_EQ(main_->thumbWidth, 2048);
    EXPECT_EQ(main_->system.viewRotationStep, 45);
    EXPECT_TRUE(main_->naviHighQuality);
    EXPECT_EQ(main_->layerNames[3], "Ink");
    EXPECT_EQ(main_->brushSetLabels[2], "Pens");
    EXPECT_EQ(main_->paletteSetLabels[5], "Skin");
}

TEST_F(PreferencesRoundTrip, SaveOptionsReachTheDocumentsAlreadyOpen) {
    namespace fs = std::filesystem;
    main_->autoBackup = main_->thumbSave = main_->textSave = false;
    TMDIChild* child = NewWindow(200, 150);
    ASSERT_NE(child, nullptr);
    const std::string folder = ShellFolder() + "open_doc/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = folder + "page.svk";
    ASSERT_TRUE(child->SaveToFile(path));
    ASSERT_TRUE(child->SaveToFile(path));
    EXPECT_FALSE(fs::exists(folder + "_backup_"));
    EXPECT_FALSE(fs::exists(folder + "_thumb_"));

    test::RunSoon([] {
        TFormEnv& f = *FormEnv;
        test::Click(f.CheckBoxBackup, 4, 4);
        test::Click(f.CheckBoxThumb, 4, 4);
        f.BitBtnOk->Click();
    });
    ASSERT_TRUE(main_->ChooseMenuItem("FileEnvItem"));
    test::Pump();
    ASSERT_TRUE(main_->autoBackup);
    ASSERT_TRUE(main_->thumbSave);
    // No other window opened in between: the next save makes the backup and the thumbnail.
    ASSERT_EQ(main_->MDIChildCount(), 1);
    child->document->modified = true;
    ASSERT_TRUE(main_->ChooseMenuItem("FileSaveItem"));
    test::Pump();
    ASSERT_TRUE(fs::exists(folder + "_backup_"));
    EXPECT_FALSE(fs::is_empty(folder + "_backup_"));
    EXPECT_TRUE(fs::exists(folder + "_thumb_/page.png"));
}

}  // namespace
}  // namespace tavu
