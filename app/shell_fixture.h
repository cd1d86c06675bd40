// The main window of the tests, made once per test program: a settings folder of its own, the
// start-up forms and the progress window. Each test leaves with every document window closed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

namespace tavu {

inline std::string& ShellFolder() {
    static std::string folder;
    return folder;
}

class ShellFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (main_) return;
        platform::EnsureTestApp();
        ShellFolder() = platform::GetPrivateTempFolder() + "/shell_settings/";
        const std::string& folder = ShellFolder();
        std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
        // A "config.xml" beside the program makes the folder the settings folder.
        std::ofstream(folder + "config.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Sorvel/>";
        TMainForm::SetProgramFolderForTesting(folder);
        InstallProgressWindow();
        main_ = CreateStartForms();
        main_->Show();
        platform::test::Pump();
    }
    void TearDown() override {
        while (main_->MDIChildCount() > 0) {
            auto* child = dynamic_cast<TMDIChild*>(main_->MDIChildren(0));
            child->undo.Clear();
            child->document->modified = false;
            child->Close();
            platform::test::Pump();
        }
        platform::ClearShownMessageBoxes();
    }
    TMDIChild* NewWindow() {
        EXPECT_TRUE(main_->ChooseMenuItem("FileNewItem"));
        platform::test::Pump();
        return main_->GetActiveChild();
    }
    inline static TMainForm* main_ = nullptr;
};

}  // namespace tavu
