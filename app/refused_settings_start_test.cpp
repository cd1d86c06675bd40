// The program started on a settings folder whose XML files all nest 40,000 elements deep (280 KB
// each, built here): it comes up with its defaults, keeps every such file aside under a name of its
// own, and says so in one message. The main window is made as the program makes it, so the test
// needs a process of its own, as every test of this folder has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_palette.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "settings/form_new.h"
#include "shortcuts/shortcut_table.h"
#include "support/config_file.h"
#include "support/file_services.h"
#include "support/xml_shape.h"
#include "support/xml_test_util.h"

namespace tavu {
namespace {

TEST(RefusedSettingsStart, TheProgramStartsWithItsDefaultsAndSaysSoOnce) {
    if (MainForm()) GTEST_SKIP() << "another test of this process made the main window";
    platform::EnsureTestApp();
    const std::string folder = platform::GetPrivateTempFolder() + "/refused_settings/";
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    struct TFile {
        const char* name;
        const char* root;
    };
    // Every XML file of the settings folder that the start reads; "config.xml" beside the program
    // makes the folder the settings folder.
    const TFile files[] = {{"config.xml", "Config"},      {"label.xml", "Config"},
                           {"shortcut.xml", "Shortcuts"}, {"brush.xml", "Brushes"},
                           {"brushC.xml", "Brushes"},     {"palette.xml", "Palette"},
                           {"paletteE.xml", "Palette"},   {"style.xml", "Styles"}};
    const std::string deep = testxml::Nested(40000);
    for (const TFile& f : files) {
        std::ofstream(folder + f.name)
            << testxml::kDeclaration << "<" << f.root << ">" << deep << "</" << f.root << ">";
    }
    TMainForm::SetProgramFolderForTesting(folder);
    InstallProgressWindow();
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    TMainForm* main = CreateStartForms();
    main->Show();
    platform::test::Pump();

    // One message, naming each file, why it was refused and where it now lies.
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    const std::string& text = platform::ShownMessageBoxes()[0].text;
    for (const TFile& f : files) {
        const std::string path = folder + f.name;
        EXPECT_NE(text.find(path + "\n" + "XML: elements nested deeper than 32 levels" + "\n-> " + path +
                            ".refused"),
                  std::string::npos)
            << f.name;
        EXPECT_FALSE(PathExists(path)) << f.name;
        EXPECT_TRUE(PathExists(path + ".refused")) << f.name;
    }

    // The defaults, as on a first start.
    EXPECT_TRUE(main->firstStart);
    EXPECT_EQ(main->settingsFolder, folder);
    EXPECT_EQ(main->brushSetLabels[2], "B");
    // A "Shortcuts" root read from the file would have cleared every key first.
    const ShortcutTable defaults;
    EXPECT_EQ(std::memcmp(gShortcutTable.key, defaults.key, sizeof defaults.key), 0);
    ASSERT_NE(FormBrush, nullptr);
    EXPECT_EQ(FormBrush->brushSets.lists[0].size(), 8u);
    EXPECT_TRUE(FormBrush->brushSets.lists[3].empty());
    ASSERT_NE(FormPalette, nullptr);
    EXPECT_TRUE(FormPalette->sets[0].empty());
    EXPECT_EQ(NewImageForm().Styles.Count(), 0);

    // What the program writes at close reads back.
    main->Close();
    platform::test::Pump();
    CConfigFile written;
    TXmlRefusal refusal;
    EXPECT_TRUE(written.Load(folder + "config.xml", &refusal));
    EXPECT_EQ(refusal.kind, EXmlRefusal::kNone);
    EXPECT_FALSE(written.SectionNames().empty());
}

}  // namespace
}  // namespace tavu
