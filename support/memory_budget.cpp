#include "support/memory_budget.h"

#include "image/picture_limits.h"
#include "platform/memory_room.h"

namespace tavu {

namespace {

constexpr const char* kNotEnoughMemory = "Not enough memory";

int64_t Megabytes(int64_t bytes) { return bytes / 1024 / 1024; }

}  // namespace

std::string NotEnoughMemoryBytesText(int64_t bytes) {
    return std::string(kNotEnoughMemory) + "\n\n" + std::to_string(Megabytes(bytes)) + " MB";
}

bool IsNotEnoughMemoryText(const std::string& why) { return why.rfind(kNotEnoughMemory, 0) == 0; }

int64_t OpenMemoryLimit() { return std::min(CurrentPictureLimit().pixels * 4, platform::MemoryRoom()); }

std::string OpenMemoryRefusal(int64_t bytes, const std::string& what) {
    const TPictureSizeLimit limit = CurrentPictureLimit();
    const int64_t budget = limit.pixels * 4;
    const std::string refused = NotEnoughMemoryBytesText(bytes) + "\n\nOpening " + what + " needs more than ";
    if (bytes > budget)
        return refused + limit.name + " may take (" + std::to_string(Megabytes(budget)) + " MB).";
    // Asked only for what the use lets through: the room is read from the system each time.
    const int64_t room = platform::MemoryRoom();
    if (bytes <= room) return std::string();
    return refused + "the program can still have (" + std::to_string(Megabytes(room)) + " MB).";
}

}  // namespace tavu
