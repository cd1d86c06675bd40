/*
 * Estimates from chunk headers what a pixel chunk will cost to read, and checks byte sums against
 * the document limit. A stored tile stream is counted by walking its records; any other tile
 * stream is bounded by its decoded size, and a row stream by the size of its rows.
 */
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
    if (width <= 0 || height <= 0 || !chunks.LocateChunk(name, &header)) return count;
    const int64_t size = header.uncompressedSize;
    // Rounds up to whole 128-pixel tiles: 300 x 200 gives 427 / 128 = 3 across and 327 / 128 = 2
    // down.
    const int64_t across = (width + 127) / 128, down = (height + 127) / 128;
    count.decoded = size;
    count.held = header.method == kChunkStored ? size : size + int64_t(header.storedSize);
    bool laidOut = false;
    if (tileStream) {
        CChunkReader reader;
        if (header.method == kChunkStored && chunks.OpenStoredChunk(name, &header, &reader)) {
            // Counted from the records' headers; read as its records come, a block at a time.
            CTileLayout layout(across, down);
            count.tiles = CountTileStreamTiles(&reader, int32_t(across), int32_t(down), &layout);
            count.counts = layout.Counts();
            count.held = std::min<int64_t>(size, CChunkReader::kMaxTake);
            laidOut = true;
        } else {
            count.tiles = (size - 8) / 16;
        }
    } else {
        const int64_t rowBytes = RowStreamRowBytes(width, bitsPerPixel);
        // Bounded by both grid and data: in a 3 x 2 grid, data with room for one row record gives
        // 1 * 3 = 3 tiles.
        count.tiles = rowBytes > 0 ? std::min(down, size / (4 + rowBytes)) * across : 0;
    }
    count.tiles = std::clamp<int64_t>(count.tiles, 0, across * down);
    // Without a walked layout the tiles' positions are unknown, so the level counts come from the
    // clamped number alone.
    if (!laidOut) count.counts = TileCountsUpTo(width, height, count.tiles);
    return count;
}

int64_t DocumentMemoryLimit() {
    CPictureUseScope document(EPictureUse::kDocument);
    return OpenMemoryLimit();
}

bool AllowDocumentMemory(int64_t bytes) {
    CPictureUseScope document(EPictureUse::kDocument);
    const std::string why = OpenMemoryRefusal(bytes, EOpenedKind::kDocument);
    if (why.empty()) return true;
    SetPictureFailure(why);
    return false;
}

}  // namespace tavu
