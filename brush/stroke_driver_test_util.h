// A small stroke driver for tests: it plays the input controller's part around the renderer. It
// owns a layer of one depth with the work grids that go with it, sets the renderer up, feeds
// samples into the stroke and renders segment by segment as the pen moves, then the whole stroke
// once more when the pen is lifted.
#pragma once

#include <cstdint>
#include <memory>

#include "brush/manga_brush.h"
#include "image/time_ms.h"

namespace tavu::testing_util {

class CStrokeDriver {
public:
    CImageTile32 layer32, backup32, mix32, blur32;
    CImageTile8 layer8, backup8, blur8;
    CImageTile1 layer1, backup1;
    CImageTile8 coverageA, coverageB;
    CImageTile8* mask = nullptr;
    CMangaBrush renderer;
    CBrushStroke stroke;
    CBrushInfo brush;
    TBrushDrawInfo info;
    int32_t depth;
    int32_t offsetX = 0, offsetY = 0;
    // Rectangle of the last rendering call.
    NRECT changed;

    // A layer of the depth, w x h, with canvas-sized work grids; the stroke is straight unless
    // curve is set, and keeps every sample.
    CStrokeDriver(int32_t d, int32_t w, int32_t h) : depth(d) {
        for (CImageTile32* g : {&layer32, &backup32, &mix32, &blur32}) g->Resize(d == 32 ? w : 0, d == 32 ? h : 0);
        for (CImageTile8* g : {&layer8, &backup8, &blur8}) g->Resize(d == 8 ? w : 0, d == 8 ? h : 0);
        layer1.Resize(d == 1 ? w : 0, d == 1 ? h : 0);
        backup1.Resize(d == 1 ? w : 0, d == 1 ? h : 0);
        coverageA.Resize(w, h);
        coverageB.Resize(w, h);
        stroke.SetBrushInfo(&brush);
        stroke.curve = false;
        stroke.smoothLive = false;
        stroke.keepDuplicates = true;
        stroke.minInterval = 0;
        stroke.minDistance = 0.0;
    }

    // A new stroke: the stroke-start copy is taken, the work grids emptied and the renderer set up.
    void Begin(uint8_t kind) {
        stroke.Clear();
        backup32.Copy(layer32);
        backup8.Copy(layer8);
        backup1.Copy(layer1);
        coverageA.DeleteTiles();
        coverageB.DeleteTiles();
        mix32.DeleteTiles();
        blur32.DeleteTiles();
        blur8.DeleteTiles();
        renderer.SetKind(kind);
        renderer.SetLayerOffset(offsetX, offsetY);
        if (depth == 32) {
            renderer.SetTarget32(&layer32, &backup32, &coverageA, &coverageB, &mix32, mask, &blur32);
        } else if (depth == 8) {
            renderer.SetTarget8(&layer8, &backup8, &coverageA, &coverageB, mask, &blur8);
        } else {
            renderer.SetTarget1(&layer1, &backup1, &coverageA, &coverageB, mask);
        }
    }

    // One pen sample; renders the newest finished segment.
    bool Add(double x, double y, double pressure = 1.0) {
        TStrokePoint p;
        p.pos = CVector2<double>(x, y);
        p.pressure = pressure;
        p.time = GetTimeMs();
        stroke.AddPoint(p, 1.0, true, false);
        return renderer.DrawLatestSegment(stroke, changed, info, false);
    }

    // Pen lifted: the whole stroke once more from sample 0.
    bool End() { return renderer.DrawSegment(stroke, changed, info, 0, stroke.Count() - 1); }

    // A whole stroke through the points, with pressure 1.
    void Stroke(uint8_t kind, std::initializer_list<CVector2<double>> points) {
        Begin(kind);
        for (const auto& p : points) Add(p.x, p.y);
        End();
    }
};

}  // namespace tavu::testing_util
