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

// The members, the fill list among them, are destroyed in reverse order.
CMangaVector::~CMangaVector() = default;

namespace {

template <class TGrid, class TMipmap>
void CopyRaster(TGrid* dst, TMipmap* mipmap, const TGrid& src) {
    dst->Copy(src);
    mipmap->ResizeLevels();
    mipmap->RebuildLevels();
}

// The fill list copies itself once it holds gradient and texture records; until then the base
// colour and each fill's kind and visibility are all there is to copy.
template <class TFiller>
void CopyFills(TFiller& dst, const TFiller& src) {
    if constexpr (requires { dst.Assign(src); }) {
        dst.Assign(src);
    } else {
        dst.baseColor = src.baseColor;
        dst.fills.Clear();
        for (int32_t i = 0; i < src.fills.count; ++i) {
            auto* info = dst.fills.AddNew(nullptr);
            if (!info) break;
            info->kind = src.fills.items[i]->kind;
            info->visible = src.fills.items[i]->visible;
        }
        dst.fills.current = src.fills.current;
    }
}

}  // namespace

void CMangaVector::Assign(const CMangaVector& source, CMangaEngine* document) {
    owner = document;
    if (&source == this) return;
    prop = source.prop;
    rot = source.rot;
    rotationTotal = source.rotationTotal;
    rect = source.rect;
    CopyFills(fills, source.fills);
    if (prop.kind == 11 || prop.kind == 12) {
        if (prop.kind == 12) text.Assign(source.text);
        rasterDepth = source.rasterDepth;
        if (rasterDepth == 32) CopyRaster(&tiles32, &mipmap32, source.tiles32);
        if (rasterDepth == 8) CopyRaster(&tiles8, &mipmap8, source.tiles8);
        if (rasterDepth == 1) CopyRaster(&tiles1, &mipmap1, source.tiles1);
    }
    points = source.points;
    if (prop.kind == 20) strokePoints = source.strokePoints;
    thumbnail.Copy(source.thumbnail);
    thumbnailMask.Copy(source.thumbnailMask);
}

void CMangaVector::RotateAbout(double angle, double cx, double cy) {
    if (!prop.IsPathKind()) return;
    const double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](double& x, double& y) {
        const double dx = x - cx, dy = y - cy;
        x = dx * c - dy * s + cx;
        y = dx * s + dy * c + cy;
    };
    if (prop.IsStrokeKind()) {
        for (CStrokePoint& p : strokePoints) turn(p.x, p.y);
    } else {
        for (CVector2<double>& p : points) turn(p.x, p.y);
    }
}

void CMangaVector::Scale(double sx, double sy, bool aboutOwnCorner) {
    const int8_t k = prop.kind;
    if (k == 1 || k == 3 || k == 6 || k == 31 || k == 11 || k == 12) {
        if (!aboutOwnCorner) {
            rect.x = int32_t(sx * rect.x);
            rect.y = int32_t(sy * rect.y);
        }
        if (k == 11) {
            prop.zoomx *= sx;
            prop.zoomy *= sy;
        } else if (k != 12) {
            rect.width = int32_t(sx * rect.width);
            rect.height = int32_t(sy * rect.height);
        }
    }
    auto scalePoints = [&](auto& list) {
        if (list.empty()) return false;
        double minX = list[0].x, minY = list[0].y;
        for (const auto& p : list) {
            if (p.x < minX) minX = p.x;
            if (p.y < minY) minY = p.y;
        }
        for (auto& p : list) {
            if (aboutOwnCorner) {
                p.x = (p.x - minX) * sx + minX;
                p.y = (p.y - minY) * sy + minY;
            } else {
                p.x *= sx;
                p.y *= sy;
            }
        }
        return true;
    };
    if (prop.IsPointListKind()) {
        if (!scalePoints(points)) return;
        if (k == 5 || k == 21) prop.lineWidth = int32_t(prop.lineWidth * (sx + sy) / 2);
    } else if (prop.IsStrokeKind()) {
        if (!scalePoints(strokePoints)) return;
        prop.lineWidth = int32_t(prop.lineWidth * (sx + sy) / 2);
    }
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

void CMangaVector::RenderText() {
    // Text layout builds the raster here; until then a text object keeps the raster it has.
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
