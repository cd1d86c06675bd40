// The drawing steps of one band of a composite, worked out once and then run on each piece of the
// band (a tile-sized rectangle, small enough to stay in the processor's cache while every layer is
// drawn onto it) instead of one pass over the whole band per layer.
//
// Every step combines each target pixel with the pixels at the same place of its source only, so
// the pieces give the pixels of one pass over the band whatever their size and order, and may be
// composed on several threads at once. A piece starts at the last layer that covers it with
// opaque pixels in the normal mode at full opacity, since nothing below such a layer shows.
// Vector layers are drawn into band images while the steps are worked out, on the calling thread,
// since drawing objects changes their cached outlines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/composite_options.h"
#include "image/blt_info.h"
#include "image/image32.h"
#include "image/image_tile.h"

namespace tavu {

class CMangaEngine;

class CCompositePlan {
public:
    // The steps of band `band` of a width x height target (canvas rows band x height onwards),
    // with xOffset added to every layer's horizontal position. The band images of vector layers
    // are kept for the next band, so a whole-canvas operation allocates them once. False when the
    // target is empty.
    bool Build(CMangaEngine& doc, const TCompositeOptions& options, int32_t width, int32_t height,
               int32_t band, int32_t xOffset);

    // Composes the part of the band whose top-left pixel is (x, y) into `piece`, which holds
    // exactly those pixels. `group` is the caller's scratch for clipping groups (sized here).
    // Safe to call for different pieces on different threads at once.
    void Run(CImage32* piece, int32_t x, int32_t y, CImage32* group) const;

    // Whether any vector layer is drawn with the options. Without one, the steps of band b are
    // those of band 0 moved up by b x height rows, so a whole image can be composed as one band.
    static bool DrawsObjects(CMangaEngine& doc, const TCompositeOptions& options);

private:
    // One layer source: a grid of one of three depths, or a band image of drawn objects.
    struct TSource {
        CImageTile32* grid32 = nullptr;
        CImageTile8* grid8 = nullptr;
        CImageTile1* grid1 = nullptr;
        const CImage32* image = nullptr;
    };
    enum class EStep : uint8_t { kDraw, kStartGroup, kFlushGroup };
    struct TStep {
        EStep kind = EStep::kDraw;
        bool ontoGroup = false;
        TSource source;
        TBltInfo32 op;
        // Where the source's top-left pixel lands in the band; band images lie at (0, 0).
        int32_t x = 0;
        int32_t y = 0;
    };

    void Draw(const TStep& step, CImage32* onto, int32_t x, int32_t y) const;
    size_t FirstShownStep(int32_t x, int32_t y, int32_t w, int32_t h) const;

    uint32_t background_ = 0;
    std::vector<TStep> steps_;
    std::vector<std::unique_ptr<CImage32>> vectorImages_;
};

}  // namespace tavu
