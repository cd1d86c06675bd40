/*
 * Draws a fixed four-point sample stroke with the program's own stroke and renderer classes. The
 * stroke goes into a scratch tile layer, which starts equal to its backup, and the last step lays
 * that layer over a checkerboard in the caller's picture. CopyImage32ToTiles supplies the starting
 * content for blur strokes; the depth rule stands apart and uses no state.
 */
#include "brush/brush_preview.h"

#include <algorithm>

#include "brush/manga_brush.h"
#include "image/random.h"
#include "image/row_kernel32.h"
#include "image/tile_blit.h"

namespace tavu {

bool BrushKindSupportsDepth(uint8_t kind, int32_t depth) {
    if (depth == 1 && (kind == 2 || kind == 5 || kind == 8)) return false;
    return true;
}

bool CopyImage32ToTiles(CImageTile32* tiles, const CImage32& image) {
    if (!tiles) return false;
    tiles->Resize(image.width, image.height);
    tiles->DeleteTiles();
    TBltInfo32 orInfo;
    orInfo.mode = 2;
    uint32_t* row = tiles->GetRowBuffer();
    for (int32_t y = 0; y < image.height; ++y) {
        // The buffer is refilled from the emptied grid for each row, so pixels of the row before
        // cannot mix into this one.
        tiles->ReadRowSpan(row, 0, y, image.width);
        BltSpan32(orInfo, image.pixels + int64_t(y) * image.width, 0, row, 0, image.width);
        tiles->WriteRowSpan(row, 0, y, image.width);
    }
    return true;
}

void DrawBrushPreview(const CBrushInfo* brush, CImage32* image, int32_t seed, bool capWidth) {
    if (!image) return;
    const int32_t w = image->width;
    const int32_t h = image->height;
    CImageTile8 coverageA, coverageB;
    CImageTile32 layer, backup, mix, blur;
    for (CImageTile8* g : {&coverageA, &coverageB}) g->Resize(w, h);
    for (CImageTile32* g : {&layer, &backup, &mix, &blur}) g->Resize(w, h);
    image->Fill(0xFFFFFFFFu);
    if (brush) {
        // Restarts the program's shared generator, so later draws elsewhere are affected too; a
        // null brush leaves it alone.
        SeedRandom(uint32_t(seed));
        // A copy, because SetBrushInfo gets a pointer that is not const; it is declared before the
        // stroke and so outlives it.
        CBrushInfo drawn = *brush;
        if (drawn.type == CBrushInfo::kErase) {
            layer.Fill(0xFFB0B0B0u);
            backup.Fill(0xFFB0B0B0u);
        } else if (drawn.type == CBrushInfo::kBlur) {
            // A blur shows only where neighbouring pixels differ, hence a pattern with strong
            // contrast.
            CImage32 checker(w, h);
            checker.FillChecker(0xFFFFFFFFu, 0xFF404040u, 4);
            CopyImage32ToTiles(&layer, checker);
            CopyImage32ToTiles(&backup, checker);
        }
        CBrushStroke stroke;
        stroke.SetBrushInfo(&drawn);
        CMangaBrush renderer;
        renderer.MarkStrokeTime();
        renderer.SetCanvasInfo(w, h, 150, 0.0);
        TBrushDrawInfo info;
        info.color = 0xFF000000u;
        info.wideFirstDab = 0;
        info.antiAlias = 1;
        info.width = drawn.WidthAtPressure(1.0);
        // For a picture 40 high the limit is 52: a width of 100 is cut to 52, a width of 8 stays.
        if (capWidth && 1.3 * h < info.width) info.width = 1.3 * h;
        // These are integer divisions: a height of 21 gives 10, 5 and 2.
        const double mid = h / 2, quarter = h / 4, eighth = (h / 4) / 2;
        // For a 120 x 40 picture the points are (6, 20), (48, 10), (90, 25) and (120, 20), with
        // full pressure at the third.
        const double points[4][3] = {
            {0.05 * w, mid, 0.0}, {0.4 * w, mid - quarter, 0.6}, {0.75 * w, mid + eighth, 1.0}, {double(w), mid, 0.0}};
        for (const auto& p : points) {
            TStrokePoint sample;
            sample.pos = CVector2<double>(p[0], p[1]);
            sample.pressure = p[2];
            stroke.AddPoint(sample, 1.0, true, false);
        }
        renderer.SetKind(uint8_t(drawn.type));
        renderer.SetTarget32(&layer, &backup, &coverageA, &coverageB, &mix, nullptr, &blur);
        NRECT changed;
        renderer.DrawSegment(stroke, changed, info, 0, 3);
    }
    image->FillCheckerOffset(0xFFFFFFFFu, 0xFFE8E8E8u, 5, 0, 0);
    TBltInfo32 over;
    over.mode = 25;
    BltTile32ToImage32(over, image, 0, 0, &layer);
}

}  // namespace tavu
