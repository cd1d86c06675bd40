#include "commands/clipboard_failure.h"

#include "image/runtime_info.h"
#include "support/message_box.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

void ShowClipboardFailure(platform::TForm* owner) {
    const char* text = GetRuntimeInfo().language == 1 ? "Could not write to the clipboard."
                                                       : reinterpret_cast<const char*>(u8"クリップボードに書き込めませんでした。");
    ShowMessageBox(owner, Utf8ToSjis(text), kMessageIconWarning, kMessageButtonsOk);
}

}  // namespace tavu
