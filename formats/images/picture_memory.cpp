#include "formats/images/picture_memory.h"

#include "widgets/message_box.h"

namespace tavu {

std::string NotEnoughMemoryText(int64_t width, int64_t height) {
    return "Not enough memory\n\n" + std::to_string(width * height * 4 / 1024 / 1024) + " MB";
}

void ShowNotEnoughMemory(int64_t width, int64_t height) {
    ShowMessageBox(nullptr, NotEnoughMemoryText(width, height), kMessageIconWarning, kMessageButtonsOk);
}

}  // namespace tavu
