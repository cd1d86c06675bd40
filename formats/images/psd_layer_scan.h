// What a PSD layer will hold once it is read, found from its channel data before anything is made, so
// that a file is weighed as the document it becomes. The reader reads every layer at 32 bits, keeps
// only the tiles that show something (with the colours ignored, white shows nothing) and, reducing
// depth, keeps a layer whose pixels that show are all of one colour at 8 bits (1 bit when they are
// opaque as well), whatever colour its transparent pixels hold. The scan decodes the channels as the
// reader does, the rows of all of them side by side into the pixels they make, one row at a time,
// and stops following the colours once they cannot make the layer smaller.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/layer_memory.h"

namespace tavu {

class CPsdInput;

// The channel ID of a layer's transparency.
inline constexpr int16_t kPsdTransparencyId = -1;

struct TPsdChannel {
    int16_t id = 0;
    uint32_t length = 0;
};

struct TPsdLayerScan {
    // 32, 8 or 1.
    int bits = 32;
    // Tiles of the layer's grid that it keeps: those whose pixels are not all transparent, at every
    // level of the grid.
    TTileCounts tiles;
    // For a layer that moves: the same once its pixels are moved onto another grid
    // (CTileLayout::MovedCounts).
    TTileCounts moved;
    // The tiles it holds at 32 bits as its channels are read: those its transparency channel shows
    // in, or every one the rectangle touches when it has none.
    TTileCounts read;
};

class CChannelRows;

// Scans the layers of one input, one after another, with the same readers and rows: a file of
// hundreds of layers is scanned in the memory of one.
class CPsdLayerScanner {
public:
    explicit CPsdLayerScanner(CPsdInput* in);
    ~CPsdLayerScanner();
    CPsdLayerScanner(const CPsdLayerScanner&) = delete;
    CPsdLayerScanner& operator=(const CPsdLayerScanner&) = delete;

    // The layer whose channels start at the input's position, a w x h rectangle placed at (x, y)
    // of its grid of gridWidth x gridHeight: the depth it is kept at (grey: one colour channel;
    // ignoreColour: every colour becomes black ink as strong as it is dark) and the tiles it holds
    // and keeps. The input is left after the layer's channels. False, the answer left at 32 bits
    // and every tile the rectangle touches, for data the scan cannot follow (the read proper then
    // says what is wrong); a layer of two transparency channels keeps that answer too. With moves,
    // the layer is then moved onto another grid.
    bool Scan(const std::vector<TPsdChannel>& channels, int32_t w, int32_t h, int32_t x, int32_t y, int32_t gridWidth,
              int32_t gridHeight, bool grey, bool ignoreColour, bool moves, TPsdLayerScan* scan);

private:
    // The reader of the n-th channel the layer uses, made once.
    CChannelRows& Reader(size_t n);

    CPsdInput* in_;
    std::vector<std::unique_ptr<CChannelRows>> readers_;
    std::vector<uint32_t> pixels_;
};

}  // namespace tavu
