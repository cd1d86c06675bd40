// A picture read into a tile grid, tile row by tile row, top to bottom (image/tile_row_writer.h),
// that becomes the one layer of a new document. As each pair of tile rows is complete, its tiles
// are counted into the histograms and reduced into level 1 of the mipmap: no pass over the whole
// picture follows the read. A reader that reads on
// one thread does so through Read, and the pairs are then worked on by the other worker threads
// beside it; one that reads on several threads hands over its tile rows itself, and each pair is
// worked on by the thread that completes it. With only one worker thread, the rows of a 32-bit or
// 8-bit grid are counted and reduced one by one as the reader stores them, while they are still in
// the nearest cache: the tiles are not read again. The document then takes the grid, the levels and the
// counts as they are, and the layer ends as a copy of the grid (CMangaEngine::NewFromTiles32 and
// the others) would make it, at every count of threads; only the active layer's copy is left to
// its first use.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "image/histogram_count.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/tile_memory.h"
#include "image/tile_row_writer.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

class CLayerBandBuild {
public:
    // The grid a reader is about to size and fill: a 32-bit, 8-bit or 1-bit layer.
    explicit CLayerBandBuild(CImageTile32* grid);
    explicit CLayerBandBuild(CImageTile8* grid);
    explicit CLayerBandBuild(CImageTile1* grid);
    CLayerBandBuild(const CLayerBandBuild&) = delete;
    CLayerBandBuild& operator=(const CLayerBandBuild&) = delete;

    // Runs read(), which sizes the grid, fills it and hands over its tile rows through Callback
    // on the calling thread; the pairs of tile rows it completes are worked on meanwhile by the
    // other worker threads (by the calling thread between rows when it is the only one). Answers
    // what read() answers; what it throws is thrown again once the work under way has stopped.
    bool Read(const std::function<bool()>& read);

    // Tile row `row` of the grid is complete. Each row comes once, in any order, and rows may be
    // handed over by several threads at once (a reader filling bands of rows on the worker
    // threads); a pair of rows is worked on by whichever thread completes it, or, inside Read, by
    // the threads beside the reader.
    void TileRowDone(int32_t row);
    // TileRowDone as a reader's callback, which also hands over each row as it is stored and the
    // tiles the reader counted.
    TTileRowDone Callback() {
        return TTileRowDone(
            [this](int32_t row) { TileRowDone(row); },
            [this](int32_t y, const void* row, const void* above) { RowStored(y, row, above); },
            [this](int64_t tiles, int64_t levelTiles) { Expect(tiles, levelTiles); });
    }
    // The grid will hold these tiles, and its levels these: no more than they are made ready ahead
    // (a picture blank in places holds fewer than its grid could). Before the first tile row is done.
    void Expect(int64_t tiles, int64_t levelTiles) {
        expectedTiles_ = tiles;
        expectedLevelTiles_ = levelTiles;
    }
    // Row y of the grid, whole (pixel x at x, zeros past the width), just stored, with row y - 1
    // when the reader still has it; rows come in order from the first, and an odd row always with
    // the one above. Used with one worker thread only; otherwise the tile rows are worked on.
    void RowStored(int32_t y, const void* row, const void* above);

    // Once every tile row is done: the layer, empty, of the grid's kind and size, takes the grid's
    // tiles (leaving the grid empty), the levels and the counts, and makes its thumbnails.
    void HandTo(CMangaLayer* layer);
    // The same into the one layer of a new document of the grid's size, which becomes active.
    bool MakeDocument(CMangaEngine* document);

private:
    // The levels and the tables of pairs, sized once the reader has sized the grid; the first
    // tile row done calls it, before any other can be done.
    void Start();
    // The tiles of tile rows `first` to `last` (one or two): their counts, and tile row first / 2
    // of level 1.
    void BuildRows(int32_t first, int32_t last);
    // The pair of tile rows `first` to `last` once complete, when its rows were counted and
    // reduced as they came: a level-0 tile of one colour without alpha (not 0) fills its quadrant
    // of level 1 with that colour, which no mean of its pixels gives, so its level-1 tile is made
    // again from the tiles.
    void FinishRowsOfPair(int32_t first, int32_t last);
    // Inside Read, on a worker thread: the pairs as the reader completes them, until it has ended;
    // while none is ready, the memory of the tiles still to come made ready ahead.
    void BuildPairsAsRead();
    // Memory for one more huge page of the tiles to come (image/tile_memory.h); false when no more
    // is wanted.
    bool PrepareAhead();
    // As many level-1 tiles as a tile row of level 1 holds made ready on the calling thread, when
    // the pool does not hold them already: a tile made on a worker thread would come from that
    // thread's own memory (image/image_tile.h).
    void ReserveLevel1Row();

    CImageTile32* grid32_ = nullptr;
    CImageTile8* grid8_ = nullptr;
    CImageTile1* grid1_ = nullptr;
    CMangaMipmap32 mipmap32_;
    CMangaMipmap8 mipmap8_;
    CMangaMipmap1 mipmap1_;
    std::once_flag started_;
    int32_t tilesAcross_ = 0;
    int32_t tilesDown_ = 0;
    // How many tile rows of each pair are done.
    std::unique_ptr<std::atomic<int32_t>[]> pairsDone_;
    CHistogramCounters counters_;
    // Whether the rows are worked on as they come (decided when the work starts), and how many
    // have come; level 1 is then written row by row, into the counter kept for them.
    bool byRows_ = false;
    int32_t rowsStored_ = 0;
    CHistogramCounter* rowCounter_ = nullptr;
    std::optional<CTileRowWriter<CImageTile32>> level1Writer32_;
    std::optional<CTileRowWriter<CImageTile8>> level1Writer8_;
    // Inside Read with threads beside the reader: the first rows of the pairs complete and not yet
    // taken, and whether the reader has ended.
    bool beside_ = false;
    std::mutex pairsLock_;
    std::condition_variable pairsReady_;
    std::deque<int32_t> readyPairs_;
    bool readEnded_ = false;
    // The tiles of the picture and of its levels, reserved once its size is known (the threads beside
    // the reader make their memory ready); kept until the levels are all made.
    std::vector<std::unique_ptr<CTileBlocksAhead>> ahead_;
    bool preparing_ = false;
    // What the reader counted; negative when it did not count.
    int64_t expectedTiles_ = -1;
    int64_t expectedLevelTiles_ = -1;
};

}  // namespace tavu
