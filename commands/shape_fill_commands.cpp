// The fill tools' shapes made real: on a raster layer the shape is scan-converted into a
// canvas-sized coverage mask (fill alpha inside, anti-aliased edges when the fill option says so)
// and the layer painted through it; on a vector layer an object of the matching kind is added.
// One undo step either way; a hidden or locked layer is left alone.
#include <cmath>
#include <utility>

#include "commands/command_context.h"
#include "document/document_busy.h"
#include "document/manga_control.h"
#include "image/poly_fill_tiles8.h"
#include "input/vector_notify.h"
#include "vector/bezier_path.h"
#include "vector/shape.h"
#include "vector/shape2.h"
#include "vector/shape2_fill.h"

namespace tavu {

namespace {

// Names of the objects the commands add: message ids.
constexpr uint8_t kNameRect = 35;
constexpr uint8_t kNameEllipse = 37;
constexpr uint8_t kNamePolygon = 38;
constexpr uint8_t kNameLine = 39;
constexpr uint8_t kNameFrame = 43;

struct TShapeCaptions {
    const char* raster;
    const char* vector;
};
constexpr TShapeCaptions kRectCaptions{"Fill (Rect)", "Add (Rect)"};
constexpr TShapeCaptions kEllipseCaptions{"Fill (Ellipse)", "Add (Ellipse)"};
constexpr TShapeCaptions kRectFrameCaptions{"Fill (RectFrame)", "Add (RectFrame)"};
constexpr TShapeCaptions kPolygonCaptions{"Fill (Polygon)", "Add (Polygon)"};
constexpr TShapeCaptions kLineCaptions{"Fill (Line)", "Add (Line)"};
constexpr TShapeCaptions kFrameCaptions{"Fill (Frame)", "Add (Frame)"};

// The paint state's fill options, or a fresh paint state's without one.
const CMangaControl& FillOptions(const CMangaEvent& controller) {
    // Built once and kept for the life of the program, so the reference handed out stays valid
    // while a command runs.
    static const CMangaControl defaults;
    return controller.control ? *controller.control : defaults;
}

TPolyFillParam FillParam(const CMangaControl& options) {
    TPolyFillParam param;
    param.fractional = options.FillAA;
    param.subRows = options.FillAA;
    return param;
}

// The active layer when the command may change it, else null.
CMangaLayer* TargetLayer(CMangaEvent& controller) {
    // Commands get null for a missing document, a missing active layer and one that
    // IsLayerEditable turns down, and then stop before anything is recorded.
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    return IsLayerEditable(layer) ? layer : nullptr;
}

// Raster: a canvas-sized mask filled by `fill`, then painted. Vector: a new object set up by
// `build`. The object takes the colour, the alpha and the fill's anti-alias option.
template <class TFill, class TBuild>
void RunShape(CMangaEvent& controller, CMangaLayer* layer, const TShapeCaptions& captions, uint8_t nameId,
              uint32_t colour, uint8_t alpha, TFill fill, TBuild build) {
    CMangaEngine* doc = DocumentOf(controller);
    const CMangaControl& options = FillOptions(controller);
    if (layer->IsRaster()) {
        CImageTile8 mask;
        // If the mask cannot be made, the command ends with the layer untouched and no undo step.
        if (!mask.Resize(doc->width, doc->height)) return;
        TPolyFillParam param = FillParam(options);
        // The fill writes alpha into the mask as coverage, which is why the painting call below
        // gets only the colour.
        fill(&mask, param);
        PaintMaskIntoActiveLayer(controller, &mask, colour, captions.raster);
        return;
    }
    CMangaVector* object = AddDrawnObject(controller, layer, captions.vector, nameId);
    if (!object) return;
    build(object);
    object->prop.color = colour;
    object->prop.alpha = alpha;
    object->prop.aa = options.FillAA;
    // Comes last, so that whoever is notified finds the geometry, colour, alpha and anti-alias
    // setting already in place.
    NotifyVectorLayerChanged(&controller, layer, object);
}

// A point list closed by clicking its first point again holds that point once.
void DropClosingPoint(CMangaEvent::Points& points) {
    // Only an exact match counts, and a single point is kept: A B C A becomes A B C.
    if (points.size() >= 2 && points.back().x == points.front().x && points.back().y == points.front().y)
        points.pop_back();
}

// Turns a negative extent round without moving the area it covers: x 10, w -4 becomes x 6, w 4.
void Normalise(double& x, double& w) {
    if (w < 0) {
        x += w;
        w = -w;
    }
}

}  // namespace

// Fills a rectangle given in two ways: x, y, w, h fix the centre and the plain unrotated shape,
// while e and f are the side lengths used when the shape is rounded or the view is rotated.
void CMangaEvent::CmdFillRect(platform::HWND, double x, double y, double w, double h, double e, double f,
                              uint32_t colour, uint8_t alpha) {
    if (IsDocumentBusy()) return;
    Normalise(x, w);
    Normalise(y, h);
    CMangaLayer* layer = TargetLayer(*this);
    if (!layer) return;
    // A rectangle without area adds no vector object; on a raster layer the command goes on.
    if (layer->IsVector() && w * h == 0) return;
    const CMangaControl& options = FillOptions(*this);
    const double a = GetViewRotation();
    const double cx = x + w / 2, cy = y + h / 2;
    RunShape(
        *this, layer, kRectCaptions, kNameRect, colour, alpha,
        [&](CImageTile8* mask, TPolyFillParam& param) {
            CShape shape;
            // Rounding is tested first, so a rounded rectangle goes through the polygon fill even
            // at angle 0.
            if (options.FillRound) {
                shape.MakeRoundRect(cx, cy, e, f, a, options.FillRoundRate);
            } else if (a != 0) {
                shape.MakeRect(cx, cy, e, f, a);
            } else {
                // Plain unrotated rectangles are whole pixels, never anti-aliased.
                TFillInfo8 info;
                info.mode = 1;
                info.opacity = 255;
                info.value = alpha;
                // Position and size are cut toward zero separately: x 10.6 and w 5.9 cover columns
                // 10 to 14.
                mask->FillRectOp(info, int32_t(x), int32_t(y), int32_t(w), int32_t(h));
                return;
            }
            FillPolygonTiles8(mask, shape.points, alpha, 255, param);
        },
        [&](CMangaVector* object) {
            // The object keeps the normalised rectangle; e, f and the view angle are not passed
            // on.
            object->SetRect(x, y, w, h);
            object->prop.round = options.FillRound;
            object->prop.roundRate = options.FillRoundRate;
        });
}

void CMangaEvent::CmdFillEllipse(platform::HWND, double x, double y, double w, double h, double e, double f,
                                 uint32_t colour, uint8_t alpha) {
    if (IsDocumentBusy()) return;
    Normalise(x, w);
    Normalise(y, h);
    CMangaLayer* layer = TargetLayer(*this);
    if (!layer) return;
    if (layer->IsVector() && w * h == 0) return;
    const double a = GetViewRotation();
    RunShape(
        *this, layer, kEllipseCaptions, kNameEllipse, colour, alpha,
        [&](CImageTile8* mask, TPolyFillParam& param) {
            CShape shape;
            // Both branches share the centre; only a rotated view takes its size from e and f.
            if (a == 0)
                shape.MakeEllipse(x + w / 2, y + h / 2, w, h, 0);
            else
                shape.MakeEllipse(x + w / 2, y + h / 2, e, f, a);
            FillPolygonTiles8(mask, shape.points, alpha, 255, param);
        },
        [&](CMangaVector* object) { object->SetEllipse(x, y, w, h); });
}

void CMangaEvent::CmdFillRectFrame(platform::HWND, double x, double y, double w, double h, double e, double f,
                                   uint32_t colour, uint8_t alpha) {
    if (IsDocumentBusy()) return;
    CMangaLayer* layer = TargetLayer(*this);
    if (!layer) return;
    const CMangaControl& options = FillOptions(*this);
    const double a = GetViewRotation();
    RunShape(
        *this, layer, kRectFrameCaptions, kNameFrame, colour, alpha,
        [&](CImageTile8* mask, TPolyFillParam& param) {
            Points corners;
            if (a == 0) {
                corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            } else {
                // Each corner is an offset from the centre, turned by the angle and then moved to
                // the centre. With e 4, f 2 and a quarter turn, (-2, -1) becomes (1, -2), so it
                // lands at cx + 1, cy - 2.
                const double cx = x + w / 2, cy = y + h / 2, c = std::cos(a), s = std::sin(a);
                for (const CVector2<double>& p : Points{{-e / 2, -f / 2}, {e / 2, -f / 2}, {e / 2, f / 2}, {-e / 2, f / 2}})
                    corners.push_back({p.x * c - p.y * s + cx, p.x * s + p.y * c + cy});
            }
            CShape2 frame;
            frame.MakeFrame(corners, options.FillWidth, true);
            FillShape2Tiles8(mask, frame, alpha, 255, param);
        },
        [&](CMangaVector* object) { object->SetFrameRect(x, y, w, h, options.FillWidth); });
}

// Uses up the caller's list: it is emptied whether or not a shape was made, even with fewer than
// three points. Only the early return while the document is busy leaves it filled.
void CMangaEvent::CmdFillPolygon(platform::HWND, Points& points, uint32_t colour, uint8_t alpha) {
    if (IsDocumentBusy()) return;
    if (points.size() >= 3) {
        DropClosingPoint(points);
        CMangaLayer* layer = TargetLayer(*this);
        const CMangaControl& options = FillOptions(*this);
        if (layer)
            RunShape(
                *this, layer, kPolygonCaptions, kNamePolygon, colour, alpha,
                [&](CImageTile8* mask, TPolyFillParam& param) {
                    Points outline;
                    // The raster fill works on straight edges, so the smoothed curve is flattened
                    // first; the vector object below gets the points and the rounding options
                    // instead.
                    if (options.FillRound) {
                        CBezierPath path;
                        path.SetSmoothClosed(points, options.FillRoundRate);
                        path.ToPolyline(outline);
                    } else {
                        outline = points;
                    }
                    // The rules differ where the outline crosses itself: the middle of a
                    // five-pointed star drawn in one stroke is enclosed twice, which odd-even
                    // leaves open and winding fills.
                    if (options.FillOddEven)
                        FillPolygonTiles8(mask, outline, alpha, 255, param);
                    else
                        FillPolygonWindingTiles8(mask, outline, alpha, 255, param);
                },
                [&](CMangaVector* object) {
                    object->SetPolygon(points, options.FillRound, options.FillRoundRate);
                    object->prop.oddEven = options.FillOddEven;
                });
    }
    // Swapping with an empty list also releases the storage, which clear() would keep.
    Points().swap(points);
}

// Needs two points and, unlike the polygon, keeps a repeated end point: without it A B C A would
// lose the stretch from C to A. The list is emptied as in CmdFillPolygon.
void CMangaEvent::CmdFillLine(platform::HWND, Points& points, uint32_t colour, uint8_t alpha) {
    if (IsDocumentBusy()) return;
    if (points.size() >= 2) {
        CMangaLayer* layer = TargetLayer(*this);
        const CMangaControl& options = FillOptions(*this);
        if (layer)
            RunShape(
                *this, layer, kLineCaptions, kNameLine, colour, alpha,
                [&](CImageTile8* mask, TPolyFillParam& param) {
                    CShape shape;
                    // The line becomes an outline based on FillWidth, filled by winding so that
                    // places where it crosses itself stay solid.
                    shape.MakePolylineOutline(points, options.FillWidth);
                    FillPolygonWindingTiles8(mask, shape.points, alpha, 255, param);
                },
                [&](CMangaVector* object) {
                    object->SetLine(points, options.FillRound, options.FillRoundRate, options.FillWidth);
                });
    }
    Points().swap(points);
}

void CMangaEvent::CmdFillFrame(platform::HWND, Points& points, uint32_t colour, uint8_t alpha) {
    if (IsDocumentBusy()) return;
    if (points.size() >= 3) {
        // The frame is a closed outline, so a repeated first point would add an edge of no length.
        DropClosingPoint(points);
        CMangaLayer* layer = TargetLayer(*this);
        const CMangaControl& options = FillOptions(*this);
        if (layer)
            RunShape(
                *this, layer, kFrameCaptions, kNameFrame, colour, alpha,
                [&](CImageTile8* mask, TPolyFillParam& param) {
                    CShape2 frame;
                    frame.MakeFrame(points, options.FillWidth, true);
                    FillShape2Tiles8(mask, frame, alpha, 255, param);
                },
                [&](CMangaVector* object) { object->SetFrame(points, options.FillWidth); });
    }
    Points().swap(points);
}

}  // namespace tavu
