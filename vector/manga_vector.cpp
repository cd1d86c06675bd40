#include "vector/manga_vector.h"

#include <cmath>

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

bool CMangaVector::Assign(const CMangaVector& source, CObjectCanvas* document) {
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
    // Every kind: a line restored over the stroke it had been made into must not keep its points.
    strokePoints = source.strokePoints;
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

namespace {

// The text is laid out into a 32-bit raster: it is anti-aliased, edged or turned.
bool TextInColour(const CTextBalloon& text, bool antialias) {
    return antialias || text.edgePixel != 0 || text.rotRad != 0;
}

}  // namespace

bool CMangaVector::MeasureTextLayout(const CTextBalloon& text, bool antialias, int dpi, TTextLayout* layout) {
    const bool colour = TextInColour(text, antialias);
    layout->bits = colour ? 32 : 1;
    return text.MeasureRaster(dpi, colour, antialias, &layout->width, &layout->height, &layout->work);
}

bool CMangaVector::RenderText() {
    if (prop.kind != TMangaVectorProp::kText || !owner) return false;
    const int32_t x = rect.x, y = rect.y;
    const int dpi = owner->GetDpi();
    bool ok = false;
    if (TextInColour(text, prop.aa)) {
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

}  // namespace tavu
