/*
 * Builds the out-of-memory texts from picture dimensions and passes a refused hold on as the
 * failure reason.
 */
#include "formats/images/picture_memory.h"

#include "formats/images/picture_failure.h"
#include "image/picture_size_note.h"
#include "widgets/message_box.h"

namespace tavu {

// Four bytes a pixel: 1024 x 512 gives 2097152 bytes.
std::string NotEnoughMemoryText(int64_t width, int64_t height) { return NotEnoughMemoryBytesText(width * height * 4); }

std::string TakeNotEnoughMemoryText() {
    int64_t width = 0, height = 0;
    return TakeFailedPictureSize(&width, &height) ? NotEnoughMemoryText(width, height) : "Not enough memory";
}

void ShowNotEnoughMemory(int64_t width, int64_t height) {
    ShowMessageBox(nullptr, NotEnoughMemoryText(width, height), kMessageIconWarning, kMessageButtonsOk);
}

bool AllowPictureHold(const TPictureHold& hold) {
    std::string why = PictureHoldRefusal(hold);
    // An empty refusal means the picture fits; a reason noted earlier then stays.
    if (why.empty()) return true;
    SetPictureFailure(std::move(why));
    return false;
}

}  // namespace tavu
