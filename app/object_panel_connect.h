// The object window and its dialogs in the program: the host that lets them reach the main window,
// and their creation among the start-up forms.
#pragma once

#include <string>

namespace tavu {

class TMainForm;

// Fills the object window's host and chains the main window's close, timers and Window menu item.
void ConnectObjectPanel(TMainForm* main);
// Creates the start-up form of that class when it is one of the object window's; false otherwise.
bool CreateObjectPanelForm(const std::string& className);

}  // namespace tavu
