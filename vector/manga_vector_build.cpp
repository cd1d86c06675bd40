// The builders that give a vector object its kind and geometry: the drawing commands call them
// when a shape is added, the object window when an object is converted, and the document reader
// for every object it loads.
#include <cmath>

#include "image/safe_math.h"
#include "vector/copy_image_to_tiles.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

// An empty list passes, and pressure counts like a coordinate, so one bad sample refuses the whole
// stroke.
bool AllFinite(const std::vector<CStrokePoint>& list) {
    for (const CStrokePoint& p : list) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.pressure)) return false;
    }
    return true;
}

bool Finite4(double x, double y, double w, double h) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h);
}

}  // namespace

// Every check comes before the first write, so a refused call leaves the object untouched.
// Fractions are cut towards zero (-3.9 becomes -3), and a negative width or height is stored as
// given.
bool CMangaVector::SetRect(double x, double y, double w, double h) {
    if (!Finite4(x, y, w, h)) return false;
    prop.kind = TMangaVectorProp::kRect;
    rect.Set(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
    return true;
}

bool CMangaVector::SetEllipse(double x, double y, double w, double h) {
    // SetRect leaves kRect behind, so the kind is overwritten after it succeeds. When it refuses,
    // the earlier kind is still in place.
    if (!SetRect(x, y, w, h)) return false;
    prop.kind = TMangaVectorProp::kEllipse;
    return true;
}

bool CMangaVector::SetFrameRect(double x, double y, double w, double h, double width) {
    if (!Finite4(x, y, w, h) || !std::isfinite(width)) return false;
    prop.kind = TMangaVectorProp::kFrameRect;
    // A negative size is turned around while the values are still doubles, so negating cannot
    // overflow an integer: x 10 with w -30 becomes x -20 with w 30.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    rect.Set(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
    prop.lineWidth = TruncToInt32(width);
    return true;
}

bool CMangaVector::SetPolygon(const Points& list, bool round, double roundRate) {
    if (!AllPointsFinite(list) || !std::isfinite(roundRate)) return false;
    prop.kind = TMangaVectorProp::kPolygon;
    prop.round = round;
    prop.roundRate = roundRate;
    // A caller may pass the object's own points to change just the kind, and then there is nothing
    // to copy.
    if (&list != &points) points = list;
    return true;
}

bool CMangaVector::SetLine(const Points& list, bool round, double roundRate, double width) {
    if (!AllPointsFinite(list) || !std::isfinite(roundRate) || !std::isfinite(width)) return false;
    prop.kind = TMangaVectorProp::kLine;
    prop.lineWidth = TruncToInt32(width);
    prop.round = round;
    prop.roundRate = roundRate;
    if (&list != &points) points = list;
    return true;
}

// Unlike SetLine, this does not touch round and roundRate, which keep the values of an earlier
// builder.
bool CMangaVector::SetFrame(const Points& list, double width) {
    if (!AllPointsFinite(list) || !std::isfinite(width)) return false;
    prop.kind = TMangaVectorProp::kFrame;
    prop.lineWidth = TruncToInt32(width);
    if (&list != &points) points = list;
    return true;
}

bool CMangaVector::SetStroke(const std::vector<CStrokePoint>& list, double width, double minWidthRate,
                             bool pressureWidth) {
    if (!AllFinite(list) || !std::isfinite(width) || !std::isfinite(minWidthRate)) return false;
    prop.kind = TMangaVectorProp::kStroke;
    prop.lineWidth = TruncToInt32(width);
    prop.minWidthRate = minWidthRate;
    prop.pressureWidth = pressureWidth;
    if (&list != &strokePoints) strokePoints = list;
    return true;
}

namespace {

// The raster of one depth taken from a grid: a deep copy, unless it is the object's own grid.
template <class TGrid>
bool TakeGrid(TGrid* own, const TGrid& grid) {
    return &grid == own || own->Copy(grid);
}

}  // namespace

// Common end of the raster builders. The rectangle goes back to the origin, so a position has to
// be set after the raster; dpi and zoom are not written here. The result of the copy is passed
// through to the caller.
bool CMangaVector::AdoptRaster(int8_t kind, int32_t depth, int32_t w, int32_t h, bool made) {
    prop.kind = kind;
    rasterDepth = depth;
    rect.Set(0, 0, w, h);
    // RebuildMipmaps takes no arguments and works from the object itself, so the tiles and
    // rasterDepth have to be in place first.
    RebuildMipmaps();
    return made;
}

bool CMangaVector::SetImageTiles32(const CImageTile32& grid, int8_t kind) {
    // The copy needs its own statement: the next line reads the size from tiles32, and the order
    // in which arguments are evaluated is not fixed.
    const bool ok = TakeGrid(&tiles32, grid);
    return AdoptRaster(kind, 32, int32_t(tiles32.width), int32_t(tiles32.height), ok);
}

bool CMangaVector::SetImageTiles8(const CImageTile8& grid, int8_t kind) {
    const bool ok = TakeGrid(&tiles8, grid);
    return AdoptRaster(kind, 8, int32_t(tiles8.width), int32_t(tiles8.height), ok);
}

bool CMangaVector::SetImageTiles1(const CImageTile1& grid, int8_t kind) {
    const bool ok = TakeGrid(&tiles1, grid);
    return AdoptRaster(kind, 1, int32_t(tiles1.width), int32_t(tiles1.height), ok);
}

bool CMangaVector::SetImage32(const CImage32& image, int8_t kind) {
    // The grid takes the picture's size before pixels go in; if Resize fails, the copy is skipped.
    const bool ok = tiles32.Resize(image.width, image.height) && CopyImageToTiles32(&tiles32, image);
    return AdoptRaster(kind, 32, image.width, image.height, ok);
}

bool CMangaVector::SetImage8(const CImage8& image, int8_t kind) {
    const bool ok = tiles8.Resize(image.width, image.height) && CopyImageToTiles8(&tiles8, image);
    return AdoptRaster(kind, 8, image.width, image.height, ok);
}

bool CMangaVector::SetImage1(const CImage1& image, int8_t kind) {
    const bool ok = tiles1.Resize(image.width, image.height) && CopyImageToTiles1(&tiles1, image);
    return AdoptRaster(kind, 1, image.width, image.height, ok);
}

bool CMangaVector::SetPictureData(const uint8_t* bytes, size_t size, const std::string& extension) {
    // Null with size 0 is accepted and empties the stored data. The bytes are copied, so the
    // caller keeps its buffer.
    if (!bytes && size > 0) return false;
    pictureData.assign(bytes, bytes + size);
    pictureExt = extension;
    return true;
}

void CMangaVector::InitText(const std::string& name) {
    prop.kind = TMangaVectorProp::kText;
    prop.name = name;
    rasterDepth = 32;
}

void CMangaVector::InitComicPage(const std::string& name) {
    prop.kind = TMangaVectorProp::kComicPage;
    prop.name = name;
    RebuildMipmaps();
}

void CMangaVector::InitScene3D(const std::string& name) {
    prop.kind = TMangaVectorProp::kScene3D;
    prop.name = name;
    rect.Set(0, 0, 640, 480);
    // The assignment destroys the previous list while the scene may still point to it, so the
    // scene must get the new pointer right after. The object owns the list; the scene's camera is
    // not reset.
    objects3D = std::make_unique<CObjects3DList>();
    scene.SetObjectList(objects3D.get());
}

}  // namespace tavu
