// The layer compositor: the layer stack of a document turned into one 32-bit picture, a band of
// rows at a time, into a plain image or a tile grid; and the whole-canvas flattening built on it.
//
// A band is not drawn layer by layer over its whole width: its steps are worked out once
// (CCompositePlan) and then run piece by piece, each piece 128 x 128 pixels at most, so that it
// stays in the cache while every layer is drawn onto it and every layer tile is read in one run.
// A grid target's tiles are themselves the pieces; a plain image gets each finished piece copied
// into place. Pieces are independent, so they are spread over the worker threads
// (image/parallel_for.h); the busy flag, the progress reports and the drawing of vector layers
// stay on the calling thread.

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "document/canvas_growth.h"
#include "document/composite_plan.h"
#include "document/document_busy.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/release_empty_tiles.h"
#include "image/blt_info.h"
#include "image/parallel_for.h"
#include "image/streaming_copy.h"
#include "image/tile_blit.h"
#include "image/tile_side.h"
#include "vector/render_params.h"

namespace tavu {

namespace {

constexpr int32_t kComposeBandRows = 256;

// The group image of the thread composing a piece, and its piece image for plain targets; kept
// from piece to piece.
struct TPieceScratch {
    CImage32 piece;
    CImage32 group;
};
TPieceScratch& Scratch() {
    thread_local TPieceScratch scratch;
    return scratch;
}

// Images at least this large are written with streaming stores: they are far larger than the
// caches, and a finished piece is not read again while the rest is composed.
constexpr int64_t kStreamBytes = int64_t(16) << 20;

// The progress of a whole image composed in one pass, in the steps of its 256-row bands: step i
// once as many pieces are done as bands 0 .. i hold. Only the calling thread reports, each step
// once and in order; Finish reports the steps still missing.
class CBandProgress {
public:
    CBandProgress(TProgressCallback callback, int32_t steps, int32_t piecesPerBand)
        : callback_(callback), steps_(steps), piecesPerBand_(piecesPerBand) {}

    void PieceDone() {
        const int32_t done = done_.fetch_add(1) + 1;
        if (std::this_thread::get_id() == caller_) ReportUpTo(std::min(steps_, done / piecesPerBand_ - 1));
    }
    void Finish() { ReportUpTo(steps_); }

private:
    void ReportUpTo(int32_t step) {
        while (reported_ < step) ReportProgressStep(callback_, ++reported_, steps_);
    }

    TProgressCallback callback_;
    int32_t steps_;
    int32_t piecesPerBand_;
    std::atomic<int32_t> done_{0};
    int32_t reported_ = -1;
    std::thread::id caller_ = std::this_thread::get_id();
};

// ParallelFor with `alongside` (when given) run once on the calling thread while the others work:
// before its first item, or after the items if it got none.
void ParallelForAlongside(int32_t count, const std::function<void()>& alongside,
                          const std::function<void(int32_t)>& body) {
    const std::thread::id caller = std::this_thread::get_id();
    bool done = !alongside;  // touched by the calling thread only
    ParallelFor(count, [&](int32_t k) {
        if (std::this_thread::get_id() == caller && !done) {
            done = true;
            alongside();
        }
        body(k);
    });
    if (!done) alongside();
}

// Bands 0 .. last in turn, each handed to band(i, plan, alongside) with its plan, or null when
// build(plan, i) answered that the band is not composed. `alongside` builds band i + 1's plan into
// the other of two plans; `band` hands it to ParallelForAlongside, so that the next band's objects
// are drawn on the calling thread while the others compose this band. It runs afterwards when
// `band` did not run it.
template <class TBuild, class TBand>
void ComposeBands(int32_t last, TBuild build, TBand band) {
    CCompositePlan plans[2];
    bool built = build(plans[0], 0);
    for (int32_t i = 0; i <= last; ++i) {
        bool ran = false, nextBuilt = false;
        const std::function<void()> buildNext = [&] {
            ran = true;
            nextBuilt = i < last && build(plans[(i + 1) % 2], i + 1);
        };
        band(i, built ? &plans[i % 2] : nullptr, buildNext);
        if (!ran) buildNext();
        built = nextBuilt;
    }
}

// Band rows bandY .. bandY + count - 1, which lie at rows imageY onwards of the image, composed a
// tile-sized piece at a time: each layer tile is then read in one run, and the piece is copied
// into the image once it is finished.
void ComposeRows(const CCompositePlan& plan, CImage32* image, int32_t imageY, int32_t bandY, int32_t count,
                 CBandProgress* progress = nullptr, const std::function<void()>& alongside = nullptr) {
    const bool stream = image->BlockBytes() >= kStreamBytes;
    const int32_t across = (image->width + kTileSide - 1) / kTileSide,
                  down = (count + kTileSide - 1) / kTileSide;
    ParallelForAlongside(across * down, alongside, [&](int32_t k) {
        const int32_t x = (k % across) * kTileSide, y = (k / across) * kTileSide;
        TPieceScratch& scratch = Scratch();
        CImage32& piece = scratch.piece;
        if (piece.Resize(std::min(kTileSide, image->width - x), std::min(kTileSide, count - y))) {
            plan.Run(&piece, x, bandY + y, &scratch.group);
            if (stream) {
                for (int32_t r = 0; r < piece.height; ++r)
                    CopyRowStreaming(image->GetPixelPtr(x, imageY + y + r), piece.GetPixelPtr(0, r),
                                     piece.width);
                FinishStreamingCopies();
            } else {
                image->CopyFrom(x, imageY + y, piece);
            }
        }
        if (progress) progress->PieceDone();
    });
}

// Tile (column, row) of a grid whose tiles are the band's pieces. The tile is composed whole; its
// part beyond the grid's right and bottom edges keeps the background, as in a filled grid.
bool ComposeTile(const CCompositePlan& plan, CImageTile32* grid, int32_t column, int32_t row,
                 uint32_t background) {
    CImage32* tile = grid->GetOrCreateTile(column, row);
    if (!tile) return false;
    const int32_t x = column * kTileSide, y = row * kTileSide;
    plan.Run(tile, x, y, &Scratch().group);
    const int32_t insideW = std::min<int32_t>(kTileSide, int32_t(grid->width) - x);
    const int32_t insideH = std::min<int32_t>(kTileSide, int32_t(grid->height) - y);
    if (insideW < kTileSide) tile->FillRect(insideW, 0, kTileSide - insideW, kTileSide, background);
    if (insideH < kTileSide) tile->FillRect(0, insideH, kTileSide, kTileSide - insideH, background);
    return true;
}

}  // namespace

void CMangaEngine::Composite(CImage32* target, const TCompositeOptions& options, int32_t band,
                             int32_t xOffset) {
    if (!target || !target->pixels) return;
    CCompositePlan plan;
    if (plan.Build(*this, options, target->width, target->height, band, xOffset))
        ComposeRows(plan, target, 0, 0, target->height);
}

void CMangaEngine::CompositeToTiles(CImageTile32* target, const TCompositeOptions& options, int32_t band,
                                    int32_t xOffset) {
    if (!target) return;
    CCompositePlan plan;
    if (!plan.Build(*this, options, int32_t(target->width), int32_t(target->height), band, xOffset)) return;
    ParallelFor(target->tileSlots, [&](int32_t k) {
        ComposeTile(plan, target, k % target->tilesAcross, k / target->tilesAcross, options.background);
    });
}

int32_t CMangaEngine::CompositeToImage(CImage32* target, const TCompositeOptions& options,
                                       TProgressCallback progress) {
    if (IsDocumentBusy()) return 0;
    if (!target || !target->pixels) return 1;
    CDocumentBusyScope busy;
    const int32_t n = target->height / kComposeBandRows;
    if (!CCompositePlan::DrawsObjects(*this, options)) {
        // One pass over the whole image: no thread waits for the others at the end of each band.
        CBandProgress bands(progress, n,
                            ((target->width + kTileSide - 1) / kTileSide) * (kComposeBandRows / kTileSide));
        CCompositePlan plan;
        if (plan.Build(*this, options, target->width, target->height, 0, 0))
            ComposeRows(plan, target, 0, 0, target->height, &bands);
        bands.Finish();
        return 1;
    }
    // Objects are drawn into band images band after band. The band's rows are composed where they
    // belong; a band past the last row has none.
    auto rowsOf = [&](int32_t i) {
        return std::min(kComposeBandRows, target->height - kComposeBandRows * i);
    };
    ComposeBands(
        n,
        [&](CCompositePlan& plan, int32_t i) {
            return rowsOf(i) > 0 && plan.Build(*this, options, target->width, kComposeBandRows, i, 0);
        },
        [&](int32_t i, const CCompositePlan* plan, const std::function<void()>& alongside) {
            if (plan) ComposeRows(*plan, target, kComposeBandRows * i, 0, rowsOf(i), nullptr, alongside);
            ReportProgressStep(progress, i, n);
        });
    return 1;
}

bool CMangaEngine::CompositeBandToTiles(CImageTile32* target, int32_t band,
                                        const TCompositeOptions& options) {
    if (!target) return false;
    target->Resize(width, kComposeBandRows);
    CompositeToTiles(target, options, band, 0);
    return int64_t(kComposeBandRows) * band <= height;
}

namespace {

// The band tile at (x, y) into the target tile it covers, the band lying at row y0: OR onto the
// empty target rows is a copy.
void MergeBandTile(CImageTile32* target, CImageTile32* band, int32_t x, int32_t y, int32_t y0) {
    TBltInfo32 op;
    op.mode = 2;
    BltTileRect32ToTile32(target, op, x, y0 + y, band, x, y, kTileSide, kTileSide);
}

// The same as ink density: alpha x (255 - luminance) / 255.
void MergeBandTile(CImageTile8* target, CImageTile32* band, int32_t x, int32_t y, int32_t y0) {
    TBltInfo8 op;
    op.mode = 19;
    BltTiles32ToTiles8(op, target, x, y0 + y, band, x, y, kTileSide, kTileSide);
}

void ReleaseEmptyBandTiles(CImageTile32* target, int32_t y0) {
    ReleaseEmptyTiles32InRect(target, 0, y0, int32_t(target->width), kComposeBandRows);
}
void ReleaseEmptyBandTiles(CImageTile8* target, int32_t y0) {
    ReleaseEmptyTiles8InRect(target, 0, y0, int32_t(target->width), kComposeBandRows);
}

// The bands of a flattening: each band that meets the requested rows is composed tile by tile into
// a band grid; a tile that ends up transparent is dropped, any other is merged into the target
// tile it covers (each band tile covers exactly one, as bands start at multiples of the tile
// size). Empty target tiles of the band are released again afterwards.
template <class TTarget>
int32_t FlattenBands(CMangaEngine& doc, TTarget* target, const TCompositeOptions& options, int32_t firstRow,
                     int32_t rowCount, TProgressCallback progress) {
    if (IsDocumentBusy()) return 0;
    if (!target) return 1;
    CDocumentBusyScope busy;
    CImageTile32 band;
    band.Resize(int32_t(target->width), kComposeBandRows);
    const int32_t n = int32_t(target->height) / kComposeBandRows;
    ComposeBands(
        n,
        [&](CCompositePlan& plan, int32_t i) {
            const int64_t y0 = int64_t(kComposeBandRows) * i;
            if (y0 + kComposeBandRows <= firstRow || y0 >= int64_t(firstRow) + rowCount) return false;
            return plan.Build(doc, options, int32_t(band.width), kComposeBandRows, i, 0);
        },
        [&](int32_t i, const CCompositePlan* plan, const std::function<void()>& alongside) {
            ReportProgressStep(progress, i, n);
            if (!plan) return;
            const int32_t y0 = kComposeBandRows * i;
            ParallelForAlongside(band.tileSlots, alongside, [&](int32_t k) {
                const int32_t column = k % band.tilesAcross, row = k / band.tilesAcross;
                if (!ComposeTile(*plan, &band, column, row, options.background)) return;
                if (band.GetTile(column, row)->IsTransparent()) {
                    band.DeleteTile(column, row);
                    return;
                }
                MergeBandTile(target, &band, column * kTileSide, row * kTileSide, y0);
            });
            ReleaseEmptyBandTiles(target, y0);
        });
    return 1;
}

}  // namespace

TMemoryUse FlattenBandUse(const CMangaEngine& doc) {
    const int64_t w = doc.width;
    TMemoryUse use = TileGridUse(32, w, kComposeBandRows, TileGridSlots(w, kComposeBandRows), false);
    // The objects of each vector layer are drawn into a band image of the band's plan, and the
    // next band's plan is built while this one is composed: two of them at once.
    int64_t vectorLayers = 0;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = doc.GetLayerAt(i); layer && layer->IsVector()) ++vectorLayers;
    use.bytes += 2 * vectorLayers * w * kComposeBandRows * 4;
    return use;
}

int32_t CMangaEngine::FlattenToTiles32(CImageTile32* target, const TCompositeOptions& options,
                                       int32_t firstRow, int32_t rowCount, TProgressCallback progress) {
    return FlattenBands(*this, target, options, firstRow, rowCount, progress);
}

int32_t CMangaEngine::FlattenToTiles8(CImageTile8* target, const TCompositeOptions& options, int32_t firstRow,
                                      int32_t rowCount, TProgressCallback progress) {
    return FlattenBands(*this, target, options, firstRow, rowCount, progress);
}

}  // namespace tavu
