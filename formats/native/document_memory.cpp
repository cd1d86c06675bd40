#include "formats/native/document_memory.h"

#include <algorithm>

#include "formats/images/picture_failure.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/pixel_streams.h"
#include "image/picture_limits.h"

namespace tavu {

TChunkTiles CountChunkTiles(const CPackerDecode& chunks, const std::string& name, int bitsPerPixel, int64_t width,
                            int64_t height, bool tileStream) {
    TChunkTiles count;
    TPackChunkHeader header;
    const uint8_t* payload = nullptr;
    if (width <= 0 || height <= 0 || !chunks.LocateChunk(name, &header, &payload)) return count;
    const int64_t size = header.uncompressedSize;
    const int64_t across = (width + 127) / 128, down = (height + 127) / 128;
    count.decoded = size;
    if (tileStream) {
        count.tiles = header.method == kChunkStored ? CountTileStreamTiles(payload, size, int32_t(across), int32_t(down))
                                                    : (size - 8) / 16;
    } else {
        const int64_t rowBytes = RowStreamRowBytes(width, bitsPerPixel);
        count.tiles = rowBytes > 0 ? std::min(down, size / (4 + rowBytes)) * across : 0;
    }
    count.tiles = std::clamp<int64_t>(count.tiles, 0, across * down);
    return count;
}

int64_t DocumentMemoryLimit() {
    CPictureUseScope document(EPictureUse::kDocument);
    return OpenMemoryLimit();
}

bool AllowDocumentMemory(int64_t bytes) {
    CPictureUseScope document(EPictureUse::kDocument);
    const std::string why = OpenMemoryRefusal(bytes, "the document");
    if (why.empty()) return true;
    SetPictureFailure(why);
    return false;
}

}  // namespace tavu
