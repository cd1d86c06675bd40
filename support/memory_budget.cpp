#include "support/memory_budget.h"

#include <algorithm>
#include <cstdint>

#include "image/image_tile.h"
#include "image/picture_limits.h"
#include "image/tile_memory.h"
#include "platform/address_space_margin.h"
#include "platform/memory_room.h"
#include "support/language_text.h"
#include "support/memory_refusal_texts.h"

namespace tavu {

namespace {

constexpr const char* kNotEnoughMemory = "Not enough memory";

int64_t gLargestWeighing = 0;
// The largest weighing let through since the reset, and the room it fitted.
int64_t gPassedWeighing = 0;
int64_t gPassedRoom = 0;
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

std::string MemoryRefusalText(int64_t bytes, const TLanguageText& sentence, int64_t limit, const std::string& use) {
    return NotEnoughMemoryBytesText(bytes) + "\n\n" +
           InLanguage(sentence, std::to_string(Megabytes(std::max<int64_t>(limit, 0))), use);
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

void ResetOpenWeighing() {
    gLargestWeighing = 0;
    gPassedWeighing = 0;
    gPassedRoom = 0;
}

int64_t LargestOpenWeighing() { return gLargestWeighing; }

COpenWindowScope::COpenWindowScope(int64_t bytes) : previous_(gWindowBytes) {
    gWindowBytes = std::max<int64_t>(bytes, 0);
}

COpenWindowScope::~COpenWindowScope() { gWindowBytes = previous_; }

int64_t OpenMappedBeyondHeld() {
    // What any work may map (platform/address_space_margin.h), and the moment a region of tile
    // blocks is mapped larger by a block, to be aligned to blocks.
    const int64_t margin = platform::AddressSpaceMargin();
    return margin > 0 ? margin + int64_t(kLargeTileBlockBytes) : 0;
}

std::string OpenMemoryRefusal(int64_t bytes, EOpenedKind what) {
    const TPictureSizeLimit limit = CurrentPictureLimit();
    if (limit.document) bytes += gWindowBytes + OpenMappedBeyondHeld();
    gLargestWeighing = std::max(gLargestWeighing, bytes);
    const bool picture = what == EOpenedKind::kPicture;
    const int64_t budget = UseBudget(limit);
    if (bytes > budget) {
        const TLanguageText useName = {limit.japaneseName, reinterpret_cast<const char8_t*>(limit.name)};
        return MemoryRefusalText(bytes, picture ? kPictureOverUseText : kDocumentOverUseText, budget,
                                 InLanguage(useName));
    }
    // Asked only for what the use lets through: the room is read from the system each time.
    const int64_t room = platform::MemoryRoom();
    if (bytes > room) return MemoryRefusalText(bytes, picture ? kPictureOverRoomText : kDocumentOverRoomText, room);
    if (bytes >= gPassedWeighing) {
        gPassedWeighing = bytes;
        gPassedRoom = room;
    }
    return std::string();
}

std::string OpenRanOutText() {
    if (gPassedWeighing <= 0) return std::string();
    // A room the system did not tell is not shown.
    if (gPassedRoom == INT64_MAX) return NotEnoughMemoryBytesText(gPassedWeighing);
    return NotEnoughMemoryBytesText(gPassedWeighing) + "\n\n" +
           InLanguage(kOpenRanOutText, std::to_string(Megabytes(gPassedWeighing)),
                      std::to_string(Megabytes(std::max<int64_t>(gPassedRoom, 0))));
}

}  // namespace tavu
