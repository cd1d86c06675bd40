// Opening what the user asked for with the desktop's program for it: a folder in the file browser, a
// web page in the browser. Where the desktop cannot open it (nothing there any more, no program for
// it, no desktop at all), the user is told, with the folder or address, so the click is not lost.
#pragma once

#include <string>

namespace platform {
class TForm;
}

namespace tavu {

// Under the hourglass; false, after a message box over the owner, when it could not be opened.
bool OpenFolderWithDesktop(platform::TForm* owner, const std::string& folder);
bool OpenPageWithDesktop(platform::TForm* owner, const std::string& address);

}  // namespace tavu
