// The layer and navigator windows and their dialogs as part of the program: the host through which
// they reach the main window, their creation in the start-up order, and the main window's timers,
// close and fan-out reaching them.
#pragma once

#include <string>

namespace tavu {

class TMainForm;

// Fills the host and chains the main window's timers and close.
void ConnectLayerPanels(TMainForm* main);
// Creates the form of that class when it is one of the layer panels' forms; false otherwise.
bool CreateLayerPanelForm(const std::string& className);

}  // namespace tavu
