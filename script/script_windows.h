// The script windows the main window shows: the script manager (modeless) and the about box
// (modal). Created once at program start; null before.
#pragma once

namespace platform {
class TForm;
}

namespace tavu {

platform::TForm* FormScriptManage();
platform::TForm* FormScriptAbout();

}  // namespace tavu
