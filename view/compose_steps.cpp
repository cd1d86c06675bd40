#include "view/compose_steps.h"

#include <algorithm>

#include "image/parallel_for.h"
#include "view/view_overlays.h"

namespace tavu {

namespace {

// Pieces are bands of rows across the picture (a whole window's width in most views), low enough
// that a band of the target and of the group picture stay in the processor's second-level cache
// while every layer is drawn onto them; wide, so that each row of each layer is one long run.
constexpr int32_t kPieceW = 2048;
constexpr int32_t kPieceH = 32;
// Pieces are looked at for opaque paint in columns this wide (half a tile: a piece starts at a
// tile's left edge of the first layer).
constexpr int32_t kColumnW = 64;

// The overlap of two rectangles; false when they do not overlap.
bool Overlap(const NRECT& a, const NRECT& b, NRECT* out) {
    const int64_t x0 = std::max<int64_t>(a.x, b.x), y0 = std::max<int64_t>(a.y, b.y);
    const int64_t x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    if (x1 <= x0 || y1 <= y0) return false;
    *out = NRECT(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
    return true;
}

// Whether the rectangle of the grid lies inside it, in present tiles, with every alpha 255.
bool IsOpaqueRect(const CImageTile32& grid, int64_t x, int64_t y, int32_t w, int32_t h) {
    if (x < 0 || y < 0 || x + w > grid.width || y + h > grid.height) return false;
    for (int64_t row = y; row < y + h; ++row)
        for (int64_t x0 = x; x0 < x + w;) {
            const int64_t x1 = std::min<int64_t>(x + w, (x0 | CImageTile32::kTileMask) + 1);
            const CImage32* tile = grid.GetTile(int32_t(x0 >> CImageTile32::kTileShift),
                                                int32_t(row >> CImageTile32::kTileShift));
            if (!tile) return false;
            const uint32_t* p = CImageTile32::TileRow(tile, int32_t(row)) + (x0 & CImageTile32::kTileMask);
            uint32_t all = 0xFFFFFFFFu;
            for (int64_t i = 0; i < x1 - x0; ++i) all &= p[i];
            if ((all >> 24) != 0xFF) return false;
            x0 = x1;
        }
    return true;
}

// A picture's solid rectangles; none when it has no list.
const std::vector<TSolidRect>& SolidsOf(const std::vector<TSolidRect>* solids) {
    static const std::vector<TSolidRect> none;
    return solids ? *solids : none;
}

}  // namespace

void CComposeSteps::FillChecker(const NRECT& rect, uint32_t colourA, uint32_t colourB, int32_t period,
                                int32_t offsetX, int32_t offsetY) {
    TStep step;
    step.kind = EKind::kFillChecker;
    step.rect = rect;
    step.colourA = colourA;
    step.colourB = colourB;
    step.period = period;
    step.offsetX = offsetX;
    step.offsetY = offsetY;
    steps_.push_back(step);
}

void CComposeSteps::Fill(const NRECT& rect, uint32_t colour) {
    TStep step;
    step.kind = EKind::kFill;
    step.rect = rect;
    step.colourA = colour;
    steps_.push_back(step);
}

void CComposeSteps::Draw(EOnto onto, const TBltInfo32& op, const TLayerSource& source, int32_t x, int32_t y,
                         int32_t sx, int32_t sy, int32_t w, int32_t h) {
    if (source.IsEmpty() || w <= 0 || h <= 0) return;
    TStep step;
    step.kind = EKind::kDraw;
    step.onto = onto;
    step.op = op;
    step.source = source;
    step.rect = NRECT(x, y, w, h);
    step.sx = sx;
    step.sy = sy;
    steps_.push_back(step);
}

void CComposeSteps::DrawScaled(EOnto onto, const TBltInfo32& op, const TLayerSource& source, double dx,
                               double dy, double dw, double dh, double sx, double sy, double sw, double sh) {
    if (source.IsEmpty()) return;
    TStep step;
    step.kind = EKind::kDrawScaled;
    step.onto = onto;
    step.op = op;
    step.source = source;
    const double d[4] = {dx, dy, dw, dh}, s[4] = {sx, sy, sw, sh};
    std::copy(d, d + 4, step.d);
    std::copy(s, s + 4, step.s);
    steps_.push_back(step);
}

void CComposeSteps::DrawImage(EOnto onto, const TBltInfo32& op, const CImage32* image, int32_t x, int32_t y,
                              int32_t sx, int32_t sy, int32_t w, int32_t h, const std::vector<TSolidRect>* solids) {
    if (!image || !image->pixels || w <= 0 || h <= 0) return;
    TStep step;
    step.kind = EKind::kDrawImage;
    step.onto = onto;
    step.op = op;
    step.image = image;
    if (solids && !solids->empty()) step.solids = solids;
    step.rect = NRECT(x, y, w, h);
    step.sx = sx;
    step.sy = sy;
    steps_.push_back(step);
}

void CComposeSteps::ClearGroup(const NRECT& rect) {
    TStep step;
    step.kind = EKind::kClearGroup;
    step.onto = EOnto::kGroup;
    step.rect = rect;
    steps_.push_back(step);
}

void CComposeSteps::FlushGroup(const TBltInfo32& op, const NRECT& rect) {
    TStep step;
    step.kind = EKind::kFlushGroup;
    step.op = op;
    step.rect = rect;
    steps_.push_back(step);
}

void CComposeSteps::Overlay(std::function<void(CImage32* target, const NRECT& clip)> draw) {
    TStep step;
    step.kind = EKind::kOverlay;
    step.overlay = std::move(draw);
    steps_.push_back(std::move(step));
}

void CComposeSteps::DrawTransformed(const TLayerSource& source, int32_t cx, int32_t cy, double angle,
                                    double scaleX, double scaleY, const TQuadPaint& paint) {
    if (source.IsEmpty()) return;
    TStep step;
    step.kind = EKind::kTransformed;
    step.source = source;
    step.offsetX = cx;
    step.offsetY = cy;
    step.angle = angle;
    step.s[0] = scaleX;
    step.s[1] = scaleY;
    step.paint = paint;
    steps_.push_back(step);
    wholeOnly_ = true;
}

void CComposeSteps::Run(CImage32* target, CImage32* group) const {
    if (target) Run(target, group, NRECT(0, 0, target->width, target->height));
}

void CComposeSteps::Run(CImage32* target, CImage32* group, const NRECT& area) const {
    if (steps_.empty() || !target || !target->pixels) return;
    NRECT whole;
    if (!Overlap(area, NRECT(0, 0, target->width, target->height), &whole)) return;
    if (wholeOnly_ || int64_t(whole.width) * whole.height <= int64_t(kPieceW) * kPieceH) {
        RunPiece(target, group, whole);
        return;
    }
    // Pieces start where the first layer's tiles start, so that a piece reads whole tile rows.
    int32_t originX = 0, originY = 0;
    for (const TStep& step : steps_)
        if (step.kind == EKind::kDraw) {
            originX = int32_t(((int64_t(step.rect.x) - step.sx) % kPieceW + kPieceW) % kPieceW);
            originY = int32_t(((int64_t(step.rect.y) - step.sy) % kPieceH + kPieceH) % kPieceH);
            break;
        }
    // The piece grid's first column and row at or before the area's top-left.
    const int32_t firstX = whole.x - int32_t(((int64_t(whole.x) - originX) % kPieceW + kPieceW) % kPieceW);
    const int32_t firstY = whole.y - int32_t(((int64_t(whole.y) - originY) % kPieceH + kPieceH) % kPieceH);
    const int32_t across = int32_t((whole.Right() - firstX + kPieceW - 1) / kPieceW);
    const int32_t down = int32_t((whole.Bottom() - firstY + kPieceH - 1) / kPieceH);
    ParallelFor(across * down, [&](int32_t k) {
        NRECT piece;
        if (Overlap(whole,
                    NRECT(firstX + (k % across) * kPieceW, firstY + (k / across) * kPieceH, kPieceW, kPieceH),
                    &piece))
            RunPiece(target, group, piece);
    });
}

size_t CComposeSteps::FirstShownStep(const NRECT& piece) const {
    // A 32-bit grid drawn straight onto the target in mode 12 or 25 at full opacity stores its
    // source colour wherever the source is opaque, keeping the target's alpha, which every step
    // before it leaves at the opaque background's 255. What the earlier steps left in the group
    // picture matters only where the next group does not clear it first.
    if (wholeOnly_) return 0;
    bool opaqueBackground = false;
    for (const TStep& step : steps_) {
        if (step.kind != EKind::kFillChecker && step.kind != EKind::kFill) break;
        const bool opaque =
            (step.colourA >> 24) == 0xFF && (step.kind == EKind::kFill || (step.colourB >> 24) == 0xFF);
        if (opaque && step.rect.ContainsRect(piece)) opaqueBackground = true;
    }
    if (!opaqueBackground) return 0;
    bool groupSafe = true;  // the steps after k leave nothing of the group picture to chance
    for (size_t k = steps_.size(); k-- > 0;) {
        const TStep& step = steps_[k];
        if (step.kind == EKind::kClearGroup) groupSafe = step.rect.ContainsRect(piece);
        if ((step.kind != EKind::kClearGroup && step.onto == EOnto::kGroup) ||
            step.kind == EKind::kFlushGroup)
            groupSafe = false;
        const bool sameScale32 =
            (step.kind == EKind::kDraw && step.source.grid32) || step.kind == EKind::kDrawImage;
        if (!sameScale32 || step.onto != EOnto::kTarget || step.op.opacity != 255 ||
            (step.op.mode != 12 && step.op.mode != 25))
            continue;
        if (!groupSafe || !step.rect.ContainsRect(piece)) continue;
        const int64_t sx = int64_t(step.sx) + piece.x - step.rect.x, sy = int64_t(step.sy) + piece.y - step.rect.y;
        if (step.kind == EKind::kDraw ? IsOpaqueRect(*step.source.grid32, sx, sy, piece.width, piece.height)
                                      : IsOpaqueOverSolids(*step.image, SolidsOf(step.solids), sx, sy, piece.width,
                                                           piece.height))
            return k;
    }
    return 0;
}

bool CComposeSteps::GroupStartsCleared(size_t first, const NRECT& piece) const {
    // A scaled draw is placed by clipping against its picture's size, which must stay the target's.
    for (size_t k = first; k < steps_.size(); ++k)
        if (steps_[k].kind == EKind::kDrawScaled && steps_[k].onto == EOnto::kGroup) return false;
    for (size_t k = first; k < steps_.size(); ++k) {
        const TStep& step = steps_[k];
        if (step.kind == EKind::kClearGroup) return step.rect.ContainsRect(piece);
        if (step.onto == EOnto::kGroup || step.kind == EKind::kFlushGroup) return false;
    }
    return false;
}

void CComposeSteps::RunPiece(CImage32* target, CImage32* group, const NRECT& area) const {
    if (!target || !target->pixels) return;
    NRECT piece;
    if (!Overlap(area, NRECT(0, 0, target->width, target->height), &piece)) return;
    if (wholeOnly_ || !skipHidden_) {
        RunColumns(target, group, piece, skipHidden_ ? FirstShownStep(piece) : 0);
        return;
    }
    // Opaque paint seldom covers a band across the whole picture: the piece is looked at in
    // columns, and each run of columns that hides the same steps is drawn on its own.
    int32_t runX = piece.x;
    size_t runFirst = 0;
    for (int64_t x = piece.x; x < piece.Right();) {
        const int64_t x1 = std::min<int64_t>(piece.Right(), x + kColumnW);
        const size_t first = FirstShownStep(NRECT(int32_t(x), piece.y, int32_t(x1 - x), piece.height));
        if (x > piece.x && first != runFirst) {
            RunColumns(target, group, NRECT(runX, piece.y, int32_t(x - runX), piece.height), runFirst);
            runX = int32_t(x);
        }
        runFirst = first;
        x = x1;
    }
    RunColumns(target, group, NRECT(runX, piece.y, int32_t(piece.Right() - runX), piece.height), runFirst);
}

void CComposeSteps::RunColumns(CImage32* target, CImage32* group, const NRECT& piece, size_t first) const {
    // Where the piece's groups start on a cleared picture, what the group picture held before does
    // not show, and the piece's groups are composed in a picture of the piece's size that stays in
    // the cache, (gx, gy) being the piece's top-left in it; the group picture is left as it was.
    int32_t gx = 0, gy = 0;
    if (!wholeOnly_ && int64_t(piece.width) * piece.height <= int64_t(kPieceW) * kPieceH &&
        GroupStartsCleared(first, piece)) {
        thread_local CImage32 pieceGroup;
        if (pieceGroup.width < piece.width || pieceGroup.height < piece.height)
            pieceGroup.Resize(std::max(pieceGroup.width, piece.width),
                              std::max(pieceGroup.height, piece.height));
        if (pieceGroup.pixels) {
            group = &pieceGroup;
            gx = piece.x;
            gy = piece.y;
        }
    }
    // The first shown step lays opaque source pixels over the opaque background, in mode 12 (the
    // source colour, the background's alpha 255) or 25 (the source pixel): either way the piece
    // becomes a copy of the source, and the background under it need not be drawn.
    TBltInfo32 copy;
    copy.mode = 0;
    for (size_t k = first; k < steps_.size(); ++k) {
        const TStep& step = steps_[k];
        const TBltInfo32& op = k == first && first > 0 ? copy : step.op;
        const bool ontoGroup = step.onto == EOnto::kGroup;
        CImage32* onto = ontoGroup ? group : target;
        if (!onto) continue;
        // Where a step lands in the picture it draws onto.
        const int32_t ox = ontoGroup ? gx : 0, oy = ontoGroup ? gy : 0;
        NRECT r;
        switch (step.kind) {
            case EKind::kFillChecker:
                if (Overlap(step.rect, piece, &r))
                    FillCheckerRows(*target, r, step.colourA, step.colourB, step.period, step.offsetX,
                                    step.offsetY);
                break;
            case EKind::kFill:
                if (Overlap(step.rect, piece, &r))
                    target->FillRect(r.x, r.y, r.width, r.height, step.colourA);
                break;
            case EKind::kDraw:
                if (Overlap(step.rect, piece, &r))
                    step.source.DrawRect(op, onto, r.x - ox, r.y - oy, step.sx + (r.x - step.rect.x),
                                         step.sy + (r.y - step.rect.y), r.width, r.height);
                break;
            case EKind::kDrawImage:
                if (Overlap(step.rect, piece, &r))
                    BltRectOverSolids(op, onto, r.x - ox, r.y - oy, *step.image, SolidsOf(step.solids),
                                      step.sx + (r.x - step.rect.x), step.sy + (r.y - step.rect.y), r.width,
                                      r.height);
                break;
            case EKind::kDrawScaled:
                step.source.DrawScaled(step.op, onto, step.d[0], step.d[1], step.d[2], step.d[3], step.s[0],
                                       step.s[1], step.s[2], step.s[3], &piece);
                break;
            case EKind::kClearGroup:
                if (Overlap(step.rect, piece, &r)) group->FillRect(r.x - gx, r.y - gy, r.width, r.height, 0);
                break;
            case EKind::kFlushGroup:
                if (group && Overlap(step.rect, piece, &r))
                    target->BltRect(step.op, r.x, r.y, *group, r.x - gx, r.y - gy, r.width, r.height);
                break;
            case EKind::kOverlay:
                step.overlay(target, piece);
                break;
            case EKind::kTransformed:
                DrawTransformedSource(step.source, target, step.offsetX, step.offsetY, step.angle, step.s[0],
                                      step.s[1], step.paint);
                break;
        }
    }
}

}  // namespace tavu
