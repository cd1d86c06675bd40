#include "support/memory_budget.h"

#include <algorithm>
#include <cstdint>

#include "image/image_tile.h"
#include "image/picture_limits.h"
#include "image/tile_memory.h"
#include "platform/memory_room.h"

namespace tavu {

namespace {

constexpr const char* kNotEnoughMemory = "Not enough memory";

int64_t gLargestWeighing = 0;
int64_t gWindowBytes = 0;

int64_t Megabytes(int64_t bytes) { return bytes / 1024 / 1024; }

}  // namespace

int64_t HeldBytes(const TMemoryUse& use) {
    // What the tiles of a depth leave empty of the large blocks they are carved from.
    auto rest = [](size_t tileBytes, int64_t tiles) {
        tiles = std::max<int64_t>(tiles, 0);
        return LargeBlocksSpanned(tileBytes, tiles) - int64_t(tileBytes) * tiles;
    };
    return use.bytes + rest(CImageTile32::kTileBytes, use.tiles32) + rest(CImageTile8::kTileBytes, use.tiles8) +
           rest(CImageTile1::kTileBytes, use.tiles1);
}

std::string NotEnoughMemoryBytesText(int64_t bytes) {
    return std::string(kNotEnoughMemory) + "\n\n" + std::to_string(Megabytes(bytes)) + " MB";
}

bool IsNotEnoughMemoryText(const std::string& why) { return why.rfind(kNotEnoughMemory, 0) == 0; }

namespace {

// What the use in force may take whatever the machine has: 4 bytes for each pixel of the largest
// picture of the use. A document has no such cap (the machine is its only limit) unless the picture
// budget was lowered below the largest canvas, as the fuzz targets do.
int64_t UseBudget(const TPictureSizeLimit& limit) {
    const int64_t canvas = int64_t(kMaxImageSide) * kMaxImageSide;
    return limit.document && limit.pixels >= canvas ? INT64_MAX : limit.pixels * 4;
}

}  // namespace

int64_t OpenMemoryLimit() { return std::min(UseBudget(CurrentPictureLimit()), platform::MemoryRoom()); }

void ResetOpenWeighing() { gLargestWeighing = 0; }

int64_t LargestOpenWeighing() { return gLargestWeighing; }

COpenWindowScope::COpenWindowScope(int64_t bytes) : previous_(gWindowBytes) { gWindowBytes = std::max<int64_t>(bytes, 0); }

COpenWindowScope::~COpenWindowScope() { gWindowBytes = previous_; }

std::string OpenMemoryRefusal(int64_t bytes, const std::string& what) {
    const TPictureSizeLimit limit = CurrentPictureLimit();
    if (limit.document) bytes += gWindowBytes;
    gLargestWeighing = std::max(gLargestWeighing, bytes);
    const int64_t budget = UseBudget(limit);
    const std::string refused = NotEnoughMemoryBytesText(bytes) + "\n\nOpening " + what + " needs more than ";
    if (bytes > budget)
        return refused + limit.name + " may take (" + std::to_string(Megabytes(budget)) + " MB).";
    // Asked only for what the use lets through: the room is read from the system each time.
    const int64_t room = platform::MemoryRoom();
    if (bytes <= room) return std::string();
    return refused + "the program can still have (" + std::to_string(Megabytes(room)) + " MB).";
}

}  // namespace tavu
