// The filter dialogs in the program: made once at start by name, and given the main window's
// active document window, event-flag fan-out and clock.
#pragma once

#include <string>

namespace tavu {

class TMainForm;

void ConnectFilterDialogs(TMainForm* main);
// Makes the named filter dialog (or the binarisation dialog); false for any other name.
bool CreateFilterDialogForm(const std::string& name);

}  // namespace tavu
