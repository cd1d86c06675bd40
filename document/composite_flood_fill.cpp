/*
 * Runs ScanlineFloodFill over the document's composite through small reference types: each hands
 * out a row object, which answers whether the pixel at x joins the region. The seed colour is read
 * once and carried by value, so all rows are judged against the same colour. The tolerant fill
 * fetches composite rows, while the exact one reads cached pixels one at a time.
 */
#include "document/composite_flood_fill.h"

#include "document/manga_engine.h"
#include "image/flood_fill.h"
#include "image/flood_fill_scan.h"
#include "image/pixel_value.h"

namespace tavu {

namespace {

struct TCompositeRow {
    const uint32_t* pixels;  // null for a row that could not be composited: nothing joins
    uint32_t seed;
    int32_t threshold;

    bool operator()(int32_t x) const {
        if (!pixels) return false;
        const uint32_t v = pixels[x];
        // The seed's own colour is settled without a distance: threshold 0 joins nothing, not even
        // the seed, while threshold 1 joins the seed colour and others at distance 0.
        return v == seed ? threshold > 0 : int32_t(ColorDistance32(v, seed)) < threshold;
    }
};

struct TCompositeRef {
    CMangaEngine* document;
    bool withSelection;
    uint32_t seed;
    int32_t threshold;
    int32_t width, height;

    TCompositeRow Row(int32_t y) const { return {document->GetCompositeRow(y, withSelection), seed, threshold}; }
};

struct TExactRow {
    CMangaEngine* document;
    int32_t y;
    uint32_t seed;
    bool operator()(int32_t x) const { return document->GetCachedCompositePixel(x, y) == seed; }
};

struct TExactRef {
    CMangaEngine* document;
    uint32_t seed;
    int32_t width, height;
    TExactRow Row(int32_t y) const { return {document, y, seed}; }
};

bool InsideCanvas(const CMangaEngine* document, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < document->width && y < document->height;
}

}  // namespace

bool FloodFillComposite(CMangaEngine* document, CImageTile8* mask, int32_t x, int32_t y, uint8_t mark,
                        int32_t threshold, bool useSelection, const NRECT* bounds, TProgressCallback progress) {
    if (!document || !mask || mark == 0 || !InsideCanvas(document, x, y)) return false;
    const bool withSelection = useSelection && document->GetActiveSelect();
    const uint32_t* seedRow = document->GetCompositeRow(y, withSelection);
    if (!seedRow) return false;
    // Copies the seed colour out of seedRow before the fill asks for more rows, so nothing later
    // depends on that pointer staying valid.
    TCompositeRef ref{document, withSelection, seedRow[x], threshold, document->width, document->height};
    TFloodMask8 m{mask, mark};
    return ScanlineFloodFill(ref, m, x, y, bounds, progress);
}

bool FloodFillCompositeExact(CMangaEngine* document, CImageTile1* mask, int32_t x, int32_t y,
                             const NRECT* bounds, TProgressCallback progress) {
    if (!document || !mask || !InsideCanvas(document, x, y)) return false;
    TExactRef ref{document, document->GetCachedCompositePixel(x, y), document->width, document->height};
    TFloodMask1 m{mask};
    return ScanlineFloodFill(ref, m, x, y, bounds, progress);
}

}  // namespace tavu
