// The program's main window with its tool windows, for the benchmarks that open documents as the
// program does: shown at 1600 x 1000, its settings the defaults, kept in a folder of its own.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "widgets/engine_hooks.h"

namespace tavu::bench {

// With show false the window is made and left hidden, as the program's start leaves it while it reads
// the document it was named.
inline TMainForm* MakeBenchMainWindow(const std::string& settingsFolder, bool show = true) {
    platform::EnsureTestApp();
    const std::string folder = platform::GetPrivateTempFolder() + settingsFolder + "/";
    std::system(("mkdir -p '" + folder + "'").c_str());
    std::ofstream(folder + "config.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Sorvel/>";
    TMainForm::SetProgramFolderForTesting(folder);
    InstallProgressWindow();
    InstallEngineHooks();
    TMainForm* form = CreateStartForms();
    form->SetBounds(0, 0, 1600, 1000);
    if (!show) return form;
    form->Show();
    platform::test::Pump();
    return form;
}

}  // namespace tavu::bench
