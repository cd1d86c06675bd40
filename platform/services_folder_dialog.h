// The folder chooser: file-system folders only. Answers the chosen folder (Shift-JIS), or empty when
// the user cancelled or picked a name without a Shift-JIS form (refused with a message).
#pragma once

#include <string>

namespace platform {

class TForm;

std::string ChooseFolder(TForm* owner, const std::string& title);

// Tests: the next ChooseFolder answers this ("" for a cancel).
void PushScriptedFolderAnswer(const std::string& folder);

}  // namespace platform
