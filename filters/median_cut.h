// Colour reduction by median cut: a 3-D histogram of the image's colours at 7 bits per channel is
// cut into boxes (always the most populated box, across its widest spread of pixels, at its
// median) until there are as many boxes as colours wanted; each box gives the lower corner of its
// most frequent cell as a palette colour. Pixels then take the nearest palette colour, searched
// among candidates listed per cell of a coarse 8 x 8 x 8 grid of the colour cube.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/image8.h"
#include "image/progress.h"

namespace tavu {

// 256 colours and a count; adding a colour already present, or to a full palette, does nothing.
struct TPalette256 {
    uint32_t colours[256] = {};
    uint32_t count = 0;
    void Clear() { count = 0; }
    void Add(uint32_t colour);
};

// One box of the cut, in histogram cells: [origin, origin + size) on each axis (0 red, 1 green,
// 2 blue). An active box is a leaf that gives a colour.
struct TColorBox {
    uint8_t active = 0;
    int32_t origin[3] = {0, 0, 0};
    int32_t size[3] = {0, 0, 0};
    uint32_t pixels = 0;
};

class CColorSpace {
public:
    int32_t cells[3] = {0, 0, 0};
    int32_t widths[3] = {0, 0, 0};
    std::vector<int32_t> counters;

    CColorSpace(int32_t nr, int32_t ng, int32_t nb) { Setup(nr, ng, nb); }
    void Setup(int32_t nr, int32_t ng, int32_t nb);
    void Free() { counters.clear(); }
    void Clear();
    // One count in the cell of every pixel; alpha is not looked at.
    void AddImage(const CImage32& image);

    int64_t Index(int32_t r, int32_t g, int32_t b) const {
        return int64_t(cells[0]) * cells[1] * b + int64_t(cells[0]) * g + r;
    }
    // The bounding box of the box's cells that hold pixels.
    void ShrinkBox(TColorBox* box) const;
    // The pixels in the box, also stored in it.
    uint32_t CountBox(TColorBox* box) const;
    // The axis along which the box's pixels lie farthest from its middle (ties: blue, green, red).
    int32_t ChooseAxis(const TColorBox& box) const;
    // The first slab along the axis at which the running count reaches half the box's pixels.
    int32_t FindSplit(TColorBox* box, int32_t axis) const;
    // ChooseAxis and FindSplit from one pass over the box (the box's pixels stored in it as
    // FindSplit does); the same answers.
    int32_t ChooseSplit(TColorBox* box, int32_t* axis) const;
    // ShrinkBox, then CountBox, in one pass.
    void ShrinkAndCount(TColorBox* box) const;
    // The cell with the most pixels (the first in blue, green, red order on ties).
    void MostFrequentCell(const TColorBox& box, int32_t* r, int32_t* g, int32_t* b) const;
};

class CMediunCut {
public:
    static constexpr int32_t kMaxBoxes = 4096;

    std::vector<TColorBox> boxes;
    int32_t boxCount = 0;
    CColorSpace space;
    int32_t bits = 7;
    int32_t target = 256;

    CMediunCut();
    // Cells per axis at a number of bits per channel: 2 for 1 bit or less, ..., 128 for 7, 256 for 8 or more.
    static int32_t CellsPerAxis(int32_t bits);
    void Reset();
    // The number of colours (2 to 256) and the histogram's bits per channel. True.
    bool SetTarget(int32_t colours, int32_t bitsPerChannel);
    // The palette of the image. True.
    bool BuildPalette(const CImage32& image, TPalette256* palette);
    // The palette of the pixels already counted in the space's histogram. True.
    bool BuildPaletteFromCounts(TPalette256* palette);
    // BuildPalette, then every pixel's palette index into the index image. False at once when the
    // two images differ in size.
    bool Reduce(const CImage32& image, CImage8* indices, TPalette256* palette, bool useGrid,
                TProgressCallback progress);
};

// For each cell of the 8 x 8 x 8 grid of the colour cube, the (at most) 32 palette colours nearest
// to the cell's centre, nearest first (the earlier colour on ties).
struct TGridCandidates {
    int32_t count = 0;  // per cell
    std::vector<uint8_t> lists;
    // The candidates' red, green and blue of each cell, 32 of each (unused places far away), for
    // the vector search.
    std::vector<int32_t> channels;
    explicit TGridCandidates(const TPalette256& palette);
    // The nearest of the cell's candidates to the colour (squared RGB distance, the earlier
    // candidate on ties).
    uint8_t Nearest(uint32_t colour, const TPalette256& palette) const;
};

// The nearest palette colour of every pixel (squared RGB distance, the earlier colour on ties),
// among the 32 colours nearest to the centre of the pixel's cell of an 8 x 8 x 8 grid, or among
// all colours.
void MapColorsByGrid(const CImage32& image, CImage8* indices, const TPalette256& palette, TProgressCallback progress);
void MapColorsExhaustive(const CImage32& image, CImage8* indices, const TPalette256& palette,
                         TProgressCallback progress);

}  // namespace tavu
