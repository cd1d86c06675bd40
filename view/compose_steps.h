// A composition of the view written down as steps before a pixel is drawn: the background, each
// layer's blit (whole, as a rectangle or scaled), the clearing and flushing of the clipping-group
// picture, and the floating pixels of a free transform. Running the steps draws them in order.
//
// Every step but the transformed one changes each pixel of its picture from that pixel and the
// source pixel that lands on it alone, so the steps may be run piece by piece over the picture:
// each piece (a band of 32 rows) stays in the processor's cache while every layer is drawn onto
// it, and the pieces are spread over the worker threads (image/parallel_for.h). The group picture is
// as large as the target and each piece works on its own part of it, so the pieces give exactly
// the pixels of one pass over the whole picture, at any thread count. A piece whose groups start by
// clearing it composes them in a piece-sized picture of its thread instead, which stays in the
// cache; the group picture then keeps what it held.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/rect.h"
#include "image/solid_rects.h"
#include "view/layer_source.h"
#include "view/transformed_tiles.h"

namespace tavu {

class CComposeSteps {
public:
    enum class EOnto : uint8_t { kTarget, kGroup };

    // The document's background over rect: a checkerboard of the period in two colours with a
    // colourA square starting at (offsetX, offsetY), or one colour.
    void FillChecker(const NRECT& rect, uint32_t colourA, uint32_t colourB, int32_t period, int32_t offsetX,
                     int32_t offsetY);
    void Fill(const NRECT& rect, uint32_t colour);
    // The source rectangle (sx, sy, w, h) with its top-left at (x, y).
    void Draw(EOnto onto, const TBltInfo32& op, const TLayerSource& source, int32_t x, int32_t y, int32_t sx,
              int32_t sy, int32_t w, int32_t h);
    // The source rectangle scaled onto the destination rectangle, nearest pixel (tile_stretch.h).
    void DrawScaled(EOnto onto, const TBltInfo32& op, const TLayerSource& source, double dx, double dy,
                    double dw, double dh, double sx, double sy, double sw, double sh);
    // The rectangle (sx, sy, w, h) of a plain picture at (x, y), its solid rectangles (if any) taking
    // their colour; the picture and the solids must outlive the run.
    void DrawImage(EOnto onto, const TBltInfo32& op, const CImage32* image, int32_t x, int32_t y, int32_t sx,
                   int32_t sy, int32_t w, int32_t h, const std::vector<TSolidRect>* solids = nullptr);
    // The group picture cleared to 0 over rect, and blended onto the target over rect.
    void ClearGroup(const NRECT& rect);
    void FlushGroup(const TBltInfo32& op, const NRECT& rect);
    // A drawing over the target that changes each pixel from that pixel alone and may run on any
    // thread (the grid): called with each piece as its clip rectangle.
    void Overlay(std::function<void(CImage32* target, const NRECT& clip)> draw);
    // The source turned and scaled about (cx, cy) (DrawTransformedSource). A composition holding
    // such a step is run in one piece on the calling thread.
    void DrawTransformed(const TLayerSource& source, int32_t cx, int32_t cy, double angle, double scaleX,
                         double scaleY, const TQuadPaint& paint);

    // Whether steps hidden under opaque paint are passed over (the default); off, every step runs,
    // which gives the same pixels.
    void SkipHiddenSteps(bool skip) { skipHidden_ = skip; }

    bool IsEmpty() const { return steps_.empty(); }
    void Clear() {
        steps_.clear();
        wholeOnly_ = false;
    }

    // Runs every step onto target and group (the group picture at least the target's size), or
    // only inside one area of the target.
    void Run(CImage32* target, CImage32* group) const;
    void Run(CImage32* target, CImage32* group, const NRECT& area) const;
    // Runs every step inside one rectangle of the target.
    void RunPiece(CImage32* target, CImage32* group, const NRECT& piece) const;

private:
    enum class EKind : uint8_t {
        kFillChecker,
        kFill,
        kDraw,
        kDrawScaled,
        kDrawImage,
        kClearGroup,
        kFlushGroup,
        kTransformed,
        kOverlay
    };
    struct TStep {
        EKind kind = EKind::kFill;
        EOnto onto = EOnto::kTarget;
        TBltInfo32 op;
        TLayerSource source;
        const CImage32* image = nullptr;
        const std::vector<TSolidRect>* solids = nullptr;
        // Fills, group steps: the rectangle. Draws: where the source rectangle lands.
        NRECT rect;
        int32_t sx = 0, sy = 0;
        // Scaled draws: destination and source rectangles.
        double d[4] = {0, 0, 0, 0};
        double s[4] = {0, 0, 0, 0};
        // Fills: colours, period, pattern offset. Transformed: centre, angle, scales, paint.
        uint32_t colourA = 0, colourB = 0;
        int32_t period = 0, offsetX = 0, offsetY = 0;
        double angle = 0;
        TQuadPaint paint;
        std::function<void(CImage32*, const NRECT&)> overlay;
    };

    // The first step a piece must run: later steps that lay opaque pixels over the whole piece
    // hide what the earlier ones drew.
    size_t FirstShownStep(const NRECT& piece) const;
    // Whether the first step from `first` on that touches the group picture clears all of the piece
    // (and no scaled draw goes into the group).
    bool GroupStartsCleared(size_t first, const NRECT& piece) const;
    // Runs the steps from `first` on inside the piece (a first step past 0 hides the background).
    void RunColumns(CImage32* target, CImage32* group, const NRECT& piece, size_t first) const;

    std::vector<TStep> steps_;
    bool wholeOnly_ = false;
    bool skipHidden_ = true;
};

}  // namespace tavu
