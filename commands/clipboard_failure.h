// The message shown when the clipboard would not take what a command put on it.
#pragma once

namespace platform {
class TForm;
}

namespace tavu {

void ShowClipboardFailure(platform::TForm* owner);

}  // namespace tavu
