// File > Environment Setting from the menu to the settings files and back: what OK takes is written
// to config.xml and label.xml as the main window closes, and the next start reads it again.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavu
