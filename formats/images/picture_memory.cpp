#include "formats/images/picture_memory.h"

#include "image/picture_size_note.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

constexpr const char* kNotEnoughMemory = "Not enough memory";

}  // namespace

std::string NotEnoughMemoryBytesText(int64_t bytes) {
    return std::string(kNotEnoughMemory) + "\n\n" + std::to_string(bytes / 1024 / 1024) + " MB";
}

std::string NotEnoughMemoryText(int64_t width, int64_t height) { return NotEnoughMemoryBytesText(width * height * 4); }

std::string TakeNotEnoughMemoryText() {
    int64_t width = 0, height = 0;
    return TakeFailedPictureSize(&width, &height) ? NotEnoughMemoryText(width, height) : kNotEnoughMemory;
}

void ShowNotEnoughMemory(int64_t width, int64_t height) {
    ShowMessageBox(nullptr, NotEnoughMemoryText(width, height), kMessageIconWarning, kMessageButtonsOk);
}

}  // namespace tavu
