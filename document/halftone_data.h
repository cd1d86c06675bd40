// The halftone screen: an 8-bit level (the amount of ink, 0 to 255) at a canvas position turned into
// one bit of a printed-looking screen of dots or of horizontal or vertical lines, at a number of
// lines per inch for a resolution. One pattern cell per level is built once; a query then costs a
// few integer operations and one bit read.
//
// Dots: the cells of levels 0 to 127 hold a dot growing from the cell's centre, those of 128 to 255
// a clear dot shrinking as ink grows in from the corners; even cells (cell column + row even) show
// the growing dots and odd cells the shrinking clear ones, which makes a lattice turned by 45
// degrees whose spacing is the line period. Lines: the cells fill row by row (or column by
// column). Levels between two distinct cells pick, cell by cell over an 8 x 8 block of cells, the
// lower or the upper pattern by an ordered matrix, so every level has its own share of ink.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/image1.h"

namespace tavu {

class CHalftoneData {
public:
    // Cells larger than these are not built: a dot cell needs discs of radius up to 500 (the disc
    // rasteriser's limit) and every cell is held 256 times.
    static constexpr int32_t kMaxDotCell = 642;
    static constexpr int32_t kMaxLineCell = 1024;

    // The 8 x 8 ordered index matrix, row-major.
    int32_t matrix[64];
    // Per level: the first level of its run of levels with equally many set pixels, the first level
    // after the run (at most 255), and the way from the one to the other in 64ths (-1 alone).
    int32_t lower[256] = {};
    int32_t upper[256] = {};
    int32_t mix[256] = {};
    // The final cell of each level, shared by copies of this screen; null without cells.
    std::shared_ptr<const std::vector<CImage1>> cells;
    int32_t cellWidth = 1;
    int32_t cellHeight = 1;
    // 0 none, 1 dots, 2 horizontal lines, 3 vertical lines.
    uint8_t type = 0;

    CHalftoneData();

    // Rebuilds the screen for a type, lines per inch and dpi: the cell side is dpi / lines (for dots
    // divided by the square root of 2), rounded halves away from zero, at least 2. A type other
    // than 1 to 3 builds only empty 1 x 1 cells. Lines or dpi that give no finite size count as the
    // smallest cell.
    void Setup(uint8_t screenType, double lines, int32_t dpi);
    // Drops the cells; type, cell size and level tables stay.
    void FreeCells();
    // 256 empty 1 x 1 cells.
    void AllocCells();
    bool IsSetUp() const { return type >= 1 && type <= 3 && cells && cells->size() == 256; }

    // The screen's bit for a level at (x, y): level 0 never sets it, 255 always does. Without a
    // screen set up (type 1 to 3) the level is simply compared with 128.
    bool GetBit(int32_t x, int32_t y, int32_t level) const;
    bool GetBitDots(int32_t x, int32_t y, int32_t level) const;
    bool GetBitLines(int32_t x, int32_t y, int32_t level) const;

    // The cells of a size x size screen (sizes below 2 count as 2), then the level tables.
    void BuildDotCells(int32_t size);
    void BuildHLineCells(int32_t size);
    void BuildVLineCells(int32_t size);
    void BuildLevelTables();

    // The growing sequences of the small dot cells: work image k has k pixels set, each step adding
    // the clear pixel nearest to (GrowCellsFromCentre) or farthest from (GrowCellsFromCorners) the
    // cell's centre, the first in raster order on equal distances.
    static void GrowCellsFromCentre(std::vector<CImage1>* work, int32_t width, int32_t height);
    static void GrowCellsFromCorners(std::vector<CImage1>* work, int32_t width, int32_t height);

private:
    std::vector<CImage1>& NewCells();
    void BuildLineCells(int32_t size, bool columns);
    bool CellBit(int32_t level, int32_t x, int32_t y) const {
        return (*cells)[size_t(level)].GetPixel(x % cellWidth, y % cellHeight) != 0;
    }
};

}  // namespace tavu
