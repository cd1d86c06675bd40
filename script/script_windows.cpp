#include "script/script_windows.h"

namespace tavu {

platform::TForm* FormScriptManage() { return nullptr; }
platform::TForm* FormScriptAbout() { return nullptr; }

}  // namespace tavu
