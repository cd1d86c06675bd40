#include "document/layer_band_build.h"

#include <algorithm>
#include <stdexcept>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "image/mipmap_reduce.h"
#include "image/parallel_for.h"
#include "image/picture_size_note.h"

namespace tavu {

CLayerBandBuild::CLayerBandBuild(CImageTile32* grid) : grid32_(grid), counters_(true) { mipmap32_.SetLevel0(grid); }

CLayerBandBuild::CLayerBandBuild(CImageTile8* grid) : grid8_(grid), counters_(false) { mipmap8_.SetLevel0(grid); }

CLayerBandBuild::CLayerBandBuild(CImageTile1* grid) : grid1_(grid), counters_(false) { mipmap1_.SetLevel0(grid); }

void CLayerBandBuild::Start() {
    if (grid32_) {
        mipmap32_.ResizeLevels();
        tilesAcross_ = grid32_->tilesAcross;
        tilesDown_ = grid32_->tilesDown;
    } else if (grid8_) {
        mipmap8_.ResizeLevels();
        tilesAcross_ = grid8_->tilesAcross;
        tilesDown_ = grid8_->tilesDown;
    } else {
        mipmap1_.ResizeLevels();
        tilesAcross_ = grid1_->tilesAcross;
        tilesDown_ = grid1_->tilesDown;
    }
    // With one worker thread the rows come in order on the reader's thread.
    byRows_ = !grid1_ && GetWorkerThreadCount() <= 1;
    if (byRows_ && grid32_) level1Writer32_.emplace(mipmap32_.levels[1], nullptr);
    if (byRows_ && grid8_) level1Writer8_.emplace(mipmap8_.levels[1], nullptr);
    const size_t pairs = size_t((tilesDown_ + 1) / 2);
    pairsDone_ = std::make_unique<std::atomic<int32_t>[]>(pairs);
    for (size_t j = 0; j < pairs; ++j) pairsDone_[j] = 0;
    // The tiles to come take huge pages; the threads beside the reader make their memory ready while
    // it reads. The tile row being stored or done already has its tiles: a reservation of more than
    // the picture takes would make memory ready that no tile fills.
    const auto levelSlots = [this](auto& mipmap) {
        int64_t n = 0;
        for (int i = 1; i <= 7; ++i) n += mipmap.levels[i]->tileSlots;
        return expectedLevelTiles_ >= 0 ? std::min(n, expectedLevelTiles_) : n;
    };
    int64_t coming = int64_t(tilesAcross_) * (tilesDown_ - 1);
    if (expectedTiles_ >= 0) coming = std::min(coming, expectedTiles_);
    if (grid32_) {
        ahead_.push_back(
            std::make_unique<CTileBlocksAhead>(CImageTile32::kTileBytes, coming + levelSlots(mipmap32_)));
    } else if (grid8_) {
        ahead_.push_back(
            std::make_unique<CTileBlocksAhead>(CImageTile8::kTileBytes, coming + levelSlots(mipmap8_)));
    } else {
        ahead_.push_back(std::make_unique<CTileBlocksAhead>(CImageTile1::kTileBytes, coming));
        ahead_.push_back(std::make_unique<CTileBlocksAhead>(CImageTile8::kTileBytes, levelSlots(mipmap1_)));
    }
    if (!beside_) return;
    std::lock_guard<std::mutex> hold(pairsLock_);
    preparing_ = true;
    pairsReady_.notify_all();
}

bool CLayerBandBuild::Read(const std::function<bool()>& read) {
    const int32_t threads = GetWorkerThreadCount();
    if (threads <= 1) return read();
    beside_ = true;
    readEnded_ = false;
    bool result = false;
    // Every thread but the reader's takes pairs as they come.
    ParallelBeside(
        threads - 1, [this](int32_t) { BuildPairsAsRead(); },
        [&] {
            // The threads waiting for pairs are let go however the reader ends.
            struct TEnd {
                CLayerBandBuild* build;
                ~TEnd() {
                    std::lock_guard<std::mutex> hold(build->pairsLock_);
                    build->readEnded_ = true;
                    build->pairsReady_.notify_all();
                }
            } end{this};
            result = read();
        });
    beside_ = false;
    return result;
}

void CLayerBandBuild::BuildPairsAsRead() {
    for (;;) {
        int32_t first;
        {
            std::unique_lock<std::mutex> hold(pairsLock_);
            pairsReady_.wait(hold, [this] { return !readyPairs_.empty() || readEnded_ || preparing_; });
            if (readyPairs_.empty()) {
                if (readEnded_) return;
                hold.unlock();
                if (PrepareAhead()) continue;
                hold.lock();
                preparing_ = false;
                continue;
            }
            first = readyPairs_.front();
            readyPairs_.pop_front();
        }
        BuildRows(first, std::min(first + 1, tilesDown_ - 1));
    }
}

bool CLayerBandBuild::PrepareAhead() {
    for (const auto& ahead : ahead_)
        if (ahead->Prepare()) return true;
    return false;
}

void CLayerBandBuild::TileRowDone(int32_t row) {
    std::call_once(started_, [this] { Start(); });
    if (row < 0 || row >= tilesDown_) return;
    // A level-1 tile lies over two tile rows: the second of a pair to be done builds both.
    const int32_t first = row & ~1, last = std::min(first + 1, tilesDown_ - 1);
    if (pairsDone_[size_t(first / 2)].fetch_add(1) + 1 != last - first + 1) return;
    // Rows that came one by one have been counted and reduced (a reader that gives none, such as
    // that of an interlaced PNG, leaves the work to the tiles).
    if (byRows_ && rowsStored_ > 0) {
        FinishRowsOfPair(first, last);
        return;
    }
    if (!beside_) {
        BuildRows(first, last);
        return;
    }
    // The level-1 tiles the threads beside the reader may make are made on the reader's thread.
    ReserveLevel1Row();
    std::lock_guard<std::mutex> hold(pairsLock_);
    readyPairs_.push_back(first);
    pairsReady_.notify_one();
}

namespace {

// Level-1 row y / 2 from rows y - 1 and y of level 0 (odd y), through the level's writer; a picture
// one row high has a zero row under its only one. Level 1 is half as wide, rounded down (at least
// one pixel): its results take 2 * width pixels of each row, which lie within the row buffer,
// zeros past the picture's width.
template <class Grid, class Reduce>
void ReduceRowInto(CTileRowWriter<Grid>& writer, const Grid& level1, int32_t y, uint32_t height,
                   const typename Grid::RowUnit* row, const void* above, Reduce reduce) {
    using Unit = typename Grid::RowUnit;
    const int32_t levelRow = y >> 1;
    if (uint32_t(levelRow) >= level1.height) return;
    const int32_t levelWidth = int32_t(level1.width);
    if (height == 1) {
        const std::vector<Unit> zeros(size_t(2 * levelWidth), Unit(0));
        reduce(row, zeros.data(), writer.Row(), levelWidth);
    } else if (y & 1) {
        if (!above) throw std::logic_error("an odd row of a picture came without the row above it");
        reduce(static_cast<const Unit*>(above), row, writer.Row(), levelWidth);
    } else {
        return;
    }
    writer.Store(levelRow);
}

}  // namespace

void CLayerBandBuild::RowStored(int32_t y, const void* row, const void* above) {
    std::call_once(started_, [this] { Start(); });
    if (!byRows_) return;
    // Only one reader thread stores rows here, each once and in order.
    if (y != rowsStored_) throw std::logic_error("the rows of a picture came out of order");
    if (!rowCounter_) rowCounter_ = &counters_.Own();
    if (grid32_) {
        const auto* pixels = static_cast<const uint32_t*>(row);
        rowCounter_->CountRGB(pixels, grid32_->width);
        ReduceRowInto(*level1Writer32_, *mipmap32_.levels[1], y, grid32_->height, pixels, above, ReduceRowPair32);
    } else {
        const auto* values = static_cast<const uint8_t*>(row);
        rowCounter_->Count8(values, grid8_->width);
        ReduceRowInto(*level1Writer8_, *mipmap8_.levels[1], y, grid8_->height, values, above, ReduceRowPair8);
    }
    ++rowsStored_;
}

void CLayerBandBuild::FinishRowsOfPair(int32_t first, int32_t last) {
    const uint32_t height = grid32_ ? grid32_->height : grid8_->height;
    const int64_t end = std::min<int64_t>(height, int64_t(last + 1) * CImageTile32::kTileSize);
    if (rowsStored_ < end) throw std::logic_error("a tile row was done before its rows were stored");
    if (!grid32_) return;
    const CImageTile32* level1 = mipmap32_.levels[1];
    const int32_t levelRow = first / 2;
    if (levelRow >= level1->tilesDown) return;
    // A tile of one colour starts with it: only such a first pixel needs a look at the whole tile.
    auto transparentColour = [&](int32_t c, int32_t r) {
        const CImage32* tile = grid32_->GetTile(c, r);
        const uint32_t p = tile ? tile->pixels[0] : 0;
        return p != 0 && (p >> 24) == 0;
    };
    for (int32_t k = 0; k < level1->tilesAcross; ++k) {
        bool remake = false;
        for (int32_t r = first; r <= last; ++r)
            remake |= transparentColour(2 * k, r) || transparentColour(2 * k + 1, r);
        if (remake) mipmap32_.ReduceLevel1Tile(k, levelRow);
    }
}

void CLayerBandBuild::ReserveLevel1Row() {
    if (grid32_) CImageTile32::ReserveTiles(mipmap32_.levels[1]->tilesAcross);
    else CImageTile8::ReserveTiles(grid8_ ? mipmap8_.levels[1]->tilesAcross : mipmap1_.levels[1]->tilesAcross);
}

void CLayerBandBuild::BuildRows(int32_t first, int32_t last) {
    const int32_t across = tilesAcross_;
    const int32_t levelRow = first / 2;
    // The level-1 tiles the pieces may make on the worker threads are made here.
    if (GetWorkerThreadCount() > 1 && !beside_) ReserveLevel1Row();
    // Each piece takes two tile columns: their tiles' counts, and the level-1 tile over them.
    // Pieces of the same rows touch different tiles, so any thread may take any.
    ParallelFor((across + 1) / 2, [&](int32_t i) {
        if (!grid1_) {
            counters_.With([&](CHistogramCounter& counter) {
                for (int32_t r = first; r <= last; ++r) {
                    for (int32_t c = 2 * i; c <= 2 * i + 1 && c < across; ++c) {
                        if (grid32_) {
                            if (const CImage32* tile = grid32_->GetTile(c, r))
                                CMangaLayer::CountTileHistograms(*tile, counter);
                        } else if (const CImage8* tile = grid8_->GetTile(c, r)) {
                            CMangaLayer::CountTileHistograms(*tile, counter);
                        }
                    }
                }
            });
        }
        if (grid32_) {
            const CImageTile32* level1 = mipmap32_.levels[1];
            if (i < level1->tilesAcross && levelRow < level1->tilesDown) mipmap32_.ReduceLevel1Tile(i, levelRow);
        } else if (grid8_) {
            const CImageTile8* level1 = mipmap8_.levels[1];
            if (i < level1->tilesAcross && levelRow < level1->tilesDown) mipmap8_.ReduceLevel1Tile(i, levelRow);
        } else {
            const CImageTile8* level1 = mipmap1_.levels[1];
            if (i < level1->tilesAcross && levelRow < level1->tilesDown) mipmap1_.ReduceLevel1Tile(i, levelRow);
        }
    });
}

void CLayerBandBuild::HandTo(CMangaLayer* layer) {
    std::call_once(started_, [this] { Start(); });
    if (grid32_) {
        mipmap32_.RebuildLevelsAbove1();
        layer->tiles32.TakeFrom(*grid32_);
        layer->mipmap32.SwapReducedLevels(mipmap32_);
    } else if (grid8_) {
        mipmap8_.RebuildLevelsAbove1();
        layer->tiles8.TakeFrom(*grid8_);
        layer->mipmap8.SwapReducedLevels(mipmap8_);
    } else {
        mipmap1_.RebuildLevelsAbove1();
        layer->tiles1.TakeFrom(*grid1_);
        layer->mipmap1.SwapReducedLevels(mipmap1_);
    }
    CImageTile32::EndTileReserve();
    CImageTile8::EndTileReserve();
    ahead_.clear();
    // What UpdatePreviews makes besides the levels, then the histograms from the counts.
    layer->ResizeThumbnail();
    layer->UpdateThumbnail();
    layer->UpdateHalftoneTiles();
    layer->SetHistograms(counters_);
    // The tables of pairs go before the window of the picture is made.
    rowCounter_ = nullptr;
    counters_.Clear();
    // Rows counted one by one hold only the pixels inside the picture: an 8-bit layer counts every
    // pixel of its tiles, and nothing outside them, where all is 0.
    if (byRows_ && rowsStored_ > 0 && layer->kind == CMangaLayer::kKind8) {
        std::vector<uint32_t>& levels = layer->histograms[0];
        uint64_t others = 0;
        for (size_t v = 1; v < levels.size(); ++v) others += levels[v];
        levels[0] = uint32_t(uint64_t(layer->tiles8.CountTiles()) * CImageTile8::kTileSize * CImageTile8::kTileSize -
                             others);
    }
}

bool CLayerBandBuild::MakeDocument(CMangaEngine* document) {
    const uint32_t w = grid32_ ? grid32_->width : grid8_ ? grid8_->width : grid1_->width;
    const uint32_t h = grid32_ ? grid32_->height : grid8_ ? grid8_->height : grid1_->height;
    const CPictureSizeNote note{int64_t(w), int64_t(h)};
    const uint8_t kind = grid32_ ? CMangaLayer::kKind32 : grid8_ ? CMangaLayer::kKind8 : CMangaLayer::kKind1;
    document->NewDocument(int32_t(w), int32_t(h), kind);
    CMangaLayer* layer = document->GetActiveLayer();
    if (!layer) return false;
    HandTo(layer);
    document->SetActiveLayerCopyingLater(document->GetActiveLayerIndex());
    return true;
}

}  // namespace tavu
