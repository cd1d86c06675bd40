#include "vector/manga_vector.h"

#include <cmath>

#include "commands/poly_fill_param.h"
#include "document/manga_engine.h"
#include "document/render_params.h"
#include "image/poly_fill.h"
#include "image/size_fit.h"
#include "vector/shape.h"

namespace tavu {

CMangaVector::CMangaVector() {
    mipmap32.SetLevel0(&tiles32);
    mipmap8.SetLevel0(&tiles8);
    mipmap1.SetLevel0(&tiles1);
    mipmap32.ResizeLevels();
    mipmap8.ResizeLevels();
    mipmap1.ResizeLevels();
}

CMangaVector::~CMangaVector() {
    objects3D.reset();
}

namespace {

// The grid becomes a copy of the source and its reduced levels are rebuilt for the new size.
template <class TGrid, class TMipmap>
bool CopyRaster(TGrid* dst, TMipmap* mipmap, const TGrid& src) {
    bool ok = dst->Copy(src);
    ok = mipmap->ResizeLevels() && ok;
    ok = mipmap->RebuildLevels() && ok;
    return ok;
}

}  // namespace

bool CMangaVector::Assign(const CMangaVector& source, CMangaEngine* document) {
    owner = document;
    // Every field already holds what a copy would put there, and copying a 3D scene into itself
    // would delete the list it is copying from.
    if (&source == this) return true;
    bool ok = true;
    prop = source.prop;
    rot = source.rot;
    rotationTotal = source.rotationTotal;
    rect = source.rect;
    fills.Assign(source.fills);
    const int8_t kind = prop.kind;
    if (kind == TMangaVectorProp::kText || kind == TMangaVectorProp::kImage) {
        if (kind == TMangaVectorProp::kText) text.Assign(source.text);
        rasterDepth = source.rasterDepth;
        if (rasterDepth == 32) ok = CopyRaster(&tiles32, &mipmap32, source.tiles32) && ok;
        if (rasterDepth == 8) ok = CopyRaster(&tiles8, &mipmap8, source.tiles8) && ok;
        if (rasterDepth == 1) ok = CopyRaster(&tiles1, &mipmap1, source.tiles1) && ok;
        if (kind == TMangaVectorProp::kImage) {
            pictureData = source.pictureData;
            pictureExt = source.pictureExt;
        }
    }
    if (kind == TMangaVectorProp::kScene3D) {
        objects3D = std::make_unique<CObjects3DList>();
        objects3D->Assign(source.objects3D.get());
        if (source.objects3D && objects3D->Count() != source.objects3D->Count()) ok = false;
        scene.CopyCamera(source.scene);
        scene.SetObjectList(objects3D.get());
    }
    points = source.points;
    if (kind == TMangaVectorProp::kStroke) strokePoints = source.strokePoints;
    thumbnail.Copy(source.thumbnail);
    thumbnailMask.Copy(source.thumbnailMask);
    return ok;
}

int32_t CMangaVector::GetThumbnailDepth() const {
    const bool raster = prop.kind == TMangaVectorProp::kImage || prop.kind == TMangaVectorProp::kText;
    return raster && (rasterDepth == 8 || rasterDepth == 1) ? 8 : 32;
}

void CMangaVector::RebuildMipmaps() {
    if (rasterDepth == 32) {
        mipmap32.SetLevel0(&tiles32);
        mipmap32.ResizeLevels();
        mipmap32.RebuildLevels();
    } else if (rasterDepth == 8) {
        mipmap8.SetLevel0(&tiles8);
        mipmap8.ResizeLevels();
        mipmap8.RebuildLevels();
    } else if (rasterDepth == 1) {
        mipmap1.SetLevel0(&tiles1);
        mipmap1.ResizeLevels();
        mipmap1.RebuildLevels();
    }
    ResetThumbnail();
    UpdateThumbnail();
}

NRECT CMangaVector::GetBounds() const {
    NRECT r;
    auto unionPoints = [&r](double x, double y) { r.UnionPoint(int32_t(x), int32_t(y)); };
    switch (prop.kind) {
        case 1:
        case 3:
        case 6:
        case 12:
        case 31:
            r = rect;
            break;
        case 11: {
            r = rect;
            int32_t w = tiles32.width, h = tiles32.height;
            if (rasterDepth == 8) w = tiles8.width, h = tiles8.height;
            if (rasterDepth == 1) w = tiles1.width, h = tiles1.height;
            const double k = owner && prop.dpi ? double(owner->dpi) / prop.dpi : 1.0;
            r.width = int32_t(k * prop.zoomx * prop.repeatx * w);
            r.height = int32_t(k * prop.zoomy * prop.repeaty * h);
            break;
        }
        case 2:
            for (const CVector2<double>& p : points) unionPoints(p.x, p.y);
            if (prop.round) r.Inflate(r.width / 8, r.height / 8);
            break;
        case 5:
        case 21:
            for (const CVector2<double>& p : points) unionPoints(p.x, p.y);
            if (prop.kind == 21) r.Inflate(prop.lineWidth, prop.lineWidth);
            break;
        case 20:
            for (const CStrokePoint& p : strokePoints) unionPoints(p.x, p.y);
            r.Inflate(prop.lineWidth, prop.lineWidth);
            break;
        case 30:
            if (owner) r.Set(0, 0, owner->width, owner->height);
            break;
        default:
            break;
    }
    if (r.IsEmpty()) r.Set(0, 0, 1, 1);
    if (r.width == 0) r.width = 1;
    if (r.height == 0) r.height = 1;
    return r;
}

void CMangaVector::GetCenter(double* x, double* y) const {
    const NRECT b = GetBounds();
    *x = double(b.x + b.width / 2);
    *y = double(b.y + b.height / 2);
}

void CMangaVector::ResetThumbnail() {
    const NRECT b = GetBounds();
    NRECT fit;
    FitSizeKeepAspect(40, 40, b.width, b.height, &fit);
    thumbnail.Resize(fit.width, fit.height);
    thumbnailMask.Resize(fit.width, fit.height);
    thumbnail.Fill(0xffffffff);
    thumbnailMask.Fill(0);
}

void CMangaVector::UpdateThumbnail() {
    // The thumbnail keeps the white of ResetThumbnail until the object renderer draws into it.
}

bool CMangaVector::RenderText() {
    if (prop.kind != TMangaVectorProp::kText || !owner) return false;
    const int32_t x = rect.x, y = rect.y;
    const int dpi = owner->GetDpi();
    bool ok = false;
    if (prop.aa || text.edgePixel != 0 || text.rotRad != 0) {
        text.textColor = prop.color;
        text.backColor = 0xffffffffu;
        CImage32 image;
        ok = text.Render32(image, dpi, prop.aa) && SetImage32(image, TMangaVectorProp::kText);
    } else {
        CImage1 bits;
        ok = text.Render1(bits, dpi) && SetImage1(bits, TMangaVectorProp::kText);
    }
    // The builders put the raster at (0, 0); the object stays where it was. A text that could not
    // be laid out keeps the raster it had.
    rect.x = x;
    rect.y = y;
    ResetThumbnail();
    UpdateThumbnail();
    return ok;
}

void CMangaVector::Render(CImage32* target, const TRenderParams& params) const {
    if (!target) return;
    CShape outlineShape;
    auto add = [&](double x, double y) {
        outlineShape.points.emplace_back((x + params.moveX) * params.scaleX + params.offsetX,
                                         (y + params.moveY) * params.scaleY + params.offsetY);
    };
    if (prop.IsPointListKind()) {
        for (const CVector2<double>& p : points) add(p.x, p.y);
    } else if (prop.IsStrokeKind()) {
        for (const CStrokePoint& p : strokePoints) add(p.x, p.y);
    } else if (prop.IsRectKind()) {
        const double x0 = rect.x, y0 = rect.y, x1 = double(rect.Right()), y1 = double(rect.Bottom());
        add(x0, y0);
        add(x1, y0);
        add(x1, y1);
        add(x0, y1);
    }
    TPolyFillParam param;
    FillPolygon32(target, outlineShape, prop.color, prop.alpha, param);
}

}  // namespace tavu
