#include "image/mask_edge_ramps.h"

#include "image/tile_blit.h"

namespace tavu {

namespace {

constexpr uint8_t kIn = 255;

// Detector parameters: side offset (+1 below or right, -1 above or left), the value the inside line
// must have just before the run (0: it begins here, 255: it continues), and the shapes of a run
// that ends at a step and of one that ends at a ledge end.
struct TDetector {
    int32_t side;
    uint8_t before;
    int32_t stepShape, ledgeShape;
};
constexpr TDetector kRowDetectors[4] = {{1, 0, 0, 1}, {1, kIn, 3, 2}, {-1, 0, 0, 1}, {-1, kIn, 3, 2}};

// The walk of a detector along the run starting at position 0: M(k) is the run's own line, S(k)
// the side line. Answers the run length and whether it ended at a step.
template <class TM, class TS>
int32_t WalkRun(TM M, TS S, bool* step) {
    for (int32_t k = 1;; ++k) {
        const uint8_t t = M(k), b = S(k);
        if (t == kIn) {
            *step = true;
            return k;
        }
        if (t == 0 && b == 0) {
            *step = false;
            return k;
        }
    }
}

}  // namespace

uint8_t EdgeRampOpacity(int32_t shape, int32_t i, int32_t n) {
    const int32_t c = n + 2, h = n / 2;
    switch (shape) {
        case 0:
            return uint8_t((i + 1) * 255 / c);
        case 1:
            return uint8_t(i < h ? 2 * ((i + 1) * 255 / c) : 255 - 2 * ((i - h + 1) * 255 / c));
        case 2:
            return uint8_t(255 - (i + 1) * 255 / c);
        default:
            return uint8_t(i < h ? 255 - 2 * ((i + 1) * 255 / c) : 2 * ((i - h + 1) * 255 / c));
    }
}

void WriteEdgeRampRow(CImageTile8* ramps, int32_t shape, int32_t& x, int32_t y, int32_t n) {
    for (int32_t i = 0; i < n; ++i) ramps->BlendPixel(x + i, y, 255, EdgeRampOpacity(shape, i, n));
    x += n;
}

void WriteEdgeRampColumn(CImageTile8* ramps, int32_t shape, int32_t x, int32_t& y, int32_t n) {
    for (int32_t i = 0; i < n; ++i) ramps->BlendPixel(x, y + i, 255, EdgeRampOpacity(shape, i, n));
    y += n;
}

bool AntialiasMaskEdges(CImageTile8* mask, const NRECT& r) {
    if (!mask) return true;
    CImageTile8 ramps;
    if (!ramps.Resize(int32_t(mask->width), int32_t(mask->height))) return true;
    const CImageTile8& M = *mask;
    const int64_t xEnd = r.Right(), yEnd = r.Bottom();

    // Row pass: runs along inside rows above or below.
    for (int32_t y = r.y; y < yEnd; ++y) {
        for (int32_t x = r.x; x < xEnd;) {
            if (M.GetPixel(x, y) != 0) {
                ++x;
                continue;
            }
            bool fired = false;
            for (const TDetector& d : kRowDetectors) {
                const int32_t s = y + d.side;
                if (M.GetPixel(x, y) != 0 || M.GetPixel(x, s) != kIn || M.GetPixel(x - 1, s) != d.before) continue;
                bool step;
                const int32_t x0 = x;
                const int32_t n = WalkRun([&](int32_t k) { return M.GetPixel(x0 + k, y); },
                                          [&](int32_t k) { return M.GetPixel(x0 + k, s); }, &step);
                WriteEdgeRampRow(&ramps, step ? d.stepShape : d.ledgeShape, x, y, n);
                fired = true;
            }
            if (!fired) ++x;
        }
    }
    // Column pass: runs along inside columns right or left; the start condition looks one row up.
    for (int32_t x = r.x; x < xEnd; ++x) {
        for (int32_t y = r.y; y < yEnd;) {
            if (M.GetPixel(x, y) != 0) {
                ++y;
                continue;
            }
            bool fired = false;
            for (const TDetector& d : kRowDetectors) {
                const int32_t s = x + d.side;
                if (M.GetPixel(x, y) != 0 || M.GetPixel(s, y) != kIn || M.GetPixel(s, y - 1) != d.before) continue;
                bool step;
                const int32_t y0 = y;
                const int32_t n = WalkRun([&](int32_t k) { return M.GetPixel(x, y0 + k); },
                                          [&](int32_t k) { return M.GetPixel(s, y0 + k); }, &step);
                WriteEdgeRampColumn(&ramps, step ? d.stepShape : d.ledgeShape, x, y, n);
                fired = true;
            }
            if (!fired) ++y;
        }
    }
    TBltInfo8 orInfo;
    orInfo.mode = 2;
    BltTileRect8ToTile8(mask, orInfo, 0, 0, &ramps, 0, 0, int32_t(ramps.width), int32_t(ramps.height));
    return true;
}

}  // namespace tavu
