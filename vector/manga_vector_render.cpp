// Object rendering: the one routine that draws every kind of vector object into a 32-bit image,
// for the canvas view, the compositor, the layer previews and the object thumbnails alike.
#include <cmath>

#include "image/blt_info.h"
#include "image/filler.h"
#include "image/poly_fill.h"
#include "image/poly_fill_param.h"
#include "image/safe_math.h"
#include "scene3d/render_scene3d.h"
#include "vector/axis_aligned_quad.h"
#include "vector/comic_page_render.h"
#include "vector/frame_guides.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"
#include "vector/object_geometry.h"
#include "vector/object_raster_draw.h"
#include "vector/render_params.h"

namespace tavu {

namespace {

using K = TMangaVectorProp;

// An unturned, unrounded rectangle without fills is drawn as one rectangle fill.
bool IsPlainRect(const CMangaVector& object) {
    return object.prop.kind == K::kRect && object.rot == 0 && object.fills.fills.count == 0 && !object.prop.round;
}

// The pixels of a plain rectangle: its mapped corners, the near one floored and the size raised.
NRECT PlainRectArea(const CMangaVector& object, const TRenderParams& params) {
    double X = (object.rect.x + params.moveX) * params.scaleX + params.offsetX;
    double Y = (object.rect.y + params.moveY) * params.scaleY + params.offsetY;
    double W = object.rect.width * params.scaleX, H = object.rect.height * params.scaleY;
    // A rectangle kept with negative sizes covers the same area as the scan-converted one.
    if (W < 0) X += W, W = -W;
    if (H < 0) Y += H, H = -H;
    return NRECT(TruncToInt32(std::floor(X)), TruncToInt32(std::floor(Y)), TruncToInt32(std::ceil(W)),
                 TruncToInt32(std::ceil(H)));
}

// The pixel a plain rectangle lays down: its colour with its opacity as alpha.
uint32_t PlainRectColour(const CMangaVector& object) {
    return (object.prop.color & 0x00ffffffu) | (uint32_t(object.prop.alpha) << 24);
}

// A plain rectangle is never anti-aliased: stored at full opacity, drawn onto the target (which
// may be transparent) otherwise.
void FillPlainRect(CImage32* target, const CMangaVector& object, const TRenderParams& params) {
    TFillInfo32 fill;
    fill.color = PlainRectColour(object);
    fill.opacity = 255;
    fill.mode = object.prop.alpha == 255 ? 0 : 3;
    const NRECT r = PlainRectArea(object, params);
    target->FillRectOp(fill, r.x, r.y, r.width, r.height);
}

// The scene's guides are left in the pixels of the work image, whose corner lies at (x0, y0) of
// the target; the perspective snap works in canvas coordinates.
void GuidesToCanvas(CScene3D& scene, int32_t x0, int32_t y0, const TRenderParams& params) {
    if (params.scaleX == 0 || params.scaleY == 0) return;
    for (CVector2<double>& p : scene.vanishingPoints) {
        p.x = (p.x + x0 - params.offsetX) / params.scaleX - params.moveX;
        p.y = (p.y + y0 - params.offsetY) / params.scaleY - params.moveY;
    }
    for (double& a : scene.parallelDirections) a = SafeAtan2(std::sin(a) / params.scaleY, std::cos(a) / params.scaleX);
}

// A 3D scene on white paper inside its viewport; false when the viewport misses the target.
bool DrawScene(CImage32* target, CMangaVector& object, const TRenderParams& params) {
    const NRECT& r = object.rect;
    object.viewOrigin3D = CVector2<double>(r.x + params.moveX, r.y + params.moveY);
    const double X = object.viewOrigin3D.x * params.scaleX + params.offsetX;
    const double Y = object.viewOrigin3D.y * params.scaleY + params.offsetY;
    const int32_t W = TruncToInt32(r.width * params.scaleX), H = TruncToInt32(r.height * params.scaleY);
    const NRECT dst(TruncToInt32(X), TruncToInt32(Y), W, H);
    NRECT clip;
    clip.Intersect(dst, NRECT(0, 0, target->width, target->height));
    if (clip.IsEmpty()) return false;

    // Work images only as large as the visible part of the viewport.
    CImage32 lines, marks;
    if (!lines.Resize(clip.width, clip.height) || !marks.Resize(clip.width, clip.height)) return true;
    constexpr uint32_t kMarkKey = 0xffff0000;
    lines.Fill(0xffffffff);
    marks.Fill(kMarkKey);
    object.scene.recordGuides = params.viewFlag != 0;
    const CMangaAlign* align = object.owner ? object.owner->align : nullptr;
    object.scene.fadeUnselected = align && align->GetSnapMode() == 3;
    // The scene is drawn at its full size, shifted so that the part inside the target lands in
    // the work images.
    const NRECT viewport(clip.x > dst.x ? dst.x : 0, clip.y > dst.y ? dst.y : 0, W, H);
    RenderScene3D(object.scene, lines, marks, viewport);
    if (object.scene.recordGuides) GuidesToCanvas(object.scene, clip.x, clip.y, params);

    TBltInfo32 overlay;
    overlay.mode = 5;
    overlay.keyColor = kMarkKey;
    overlay.opacity = 16;
    lines.BltImage(overlay, 0, 0, marks);
    target->FillRect(dst.x, dst.y, W, H, 0xffffffff);
    TBltInfo32 put;
    put.mode = 4;
    put.opacity = object.prop.alpha;
    target->BltImage(put, clip.x, clip.y, lines);
    return true;
}

}  // namespace

NRECT CMangaVector::OpaqueCover(const TRenderParams& params, uint32_t* colour) const {
    if (!IsPlainRect(*this) || prop.alpha != 255) return NRECT();
    if (colour) *colour = PlainRectColour(*this);
    return PlainRectArea(*this, params);
}

void CMangaVector::BuildGeometry(const CImage32& target, const TRenderParams& params) const {
    BuildObjectGeometry(const_cast<CMangaVector&>(*this), target, params);
}

bool CMangaVector::Render(CImage32* target, const TRenderParams& params) const {
    if (!target || !target->pixels) return true;
    // Drawing changes only the caches (mutable) and the grids' row buffers; the scene's display
    // switches are set afresh for every drawing.
    CMangaVector& self = const_cast<CMangaVector&>(*this);

    bool aa = prop.aa;
    if (params.aaMode == 1) aa = true;
    if (params.aaMode == 2) aa = false;
    TPolyFillParam options;
    options.fractional = options.subRows = aa;

    // The fill list is placed for this drawing on a copy, so the object's own stays as it is.
    CFiller placedFills;
    if (fills.fills.count > 0) {
        placedFills.Assign(fills);
        placedFills.Offset(params.moveX, params.moveY);
        placedFills.baseColor = prop.color;
        placedFills.SetTransform(TruncToInt32(params.offsetX), TruncToInt32(params.offsetY), params.scaleX);
        options.filler = &placedFills;
    }
    const uint32_t colour = prop.color;
    const uint8_t alpha = prop.alpha;
    BuildObjectGeometry(self, *target, params);

    switch (prop.kind) {
        case K::kRect:
            if (IsPlainRect(*this))
                FillPlainRect(target, *this, params);
            else
                FillPolygon32(target, shapePoints, colour, alpha, options);
            break;
        case K::kEllipse:
            FillPolygon32(target, shapePoints, colour, alpha, options);
            break;
        case K::kPolygon:
            if (prop.oddEven)
                FillPolygon32(target, shapePoints, colour, alpha, options);
            else
                FillPolygonNZ32(target, shapePoints, colour, alpha, options);
            break;
        case K::kLine:
        case K::kStroke:
            FillPolygonNZ32(target, shapePoints, colour, alpha, options);
            break;
        case K::kFrame:
        case K::kFrameRect: {
            // Panels with sides along the axes stay crisp.
            double x, y, w, h;
            if (prop.kind == K::kFrameRect || IsAxisAlignedQuad(points, &x, &y, &w, &h))
                options.fractional = options.subRows = false;
            if (params.activeObject && shape.rings.size() >= 2)
                DrawFrameGuides(target, shape.rings[1], params.frameMarginX, params.frameMarginY,
                                params.activeIndex, options);
            FillPolygons32(target, shape.rings, colour, alpha, options);
            break;
        }
        case K::kImage:
        case K::kText: {
            double drawn[4];
            DrawObjectRaster(target, *this, params, drawn);
            AppendDrawnRectangle(self, params, drawn[0], drawn[1], drawn[2], drawn[3]);
            break;
        }
        case K::kComicPage:
            if (owner)
                DrawComicPage(target, prop.comicPage, owner->width, owner->height, owner->GetDpi(), params);
            break;
        case K::kScene3D:
            // A screen aid only: composites and previews leave scenes out.
            if (!params.noGuides) return DrawScene(target, self, params);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace tavu
