// The image functions of 32-bit images (pixels 0xAARRGGBB) through the handles of the script
// state: sizing and copying, pixels, shapes and polygons, blits, blur, levels, bitwise operations,
// resampling, filling and saving as BMP or PNG.
#include <algorithm>
#include <cmath>

#include "filters/gaussian_blur_tiles32.h"
#include "filters/filter_work.h"
#include "filters/gaussian_blur_work.h"
#include "filters/level.h"
#include "formats/native/png_write.h"
#include "image/blend_pixel.h"
#include "image/bmp24_writer.h"
#include "image/image32.h"
#include "image/plot_tile_pixel.h"
#include "image/poly_fill_tiles.h"
#include "image/tile_blit.h"
#include "script/script_args.h"
#include "script/script_buffer.h"
#include "script/script_functions.h"
#include "script/script_growth.h"
#include "script/script_image_ops.h"
#include "support/filter_target.h"
#include "support/lua_sandbox.h"
#include "vector/bezier_brush.h"
#include "vector/bezier_path.h"
#include "vector/point_list_bounds.h"
#include "vector/shape.h"
#include "vector/shape_fill_tiles.h"

namespace tavu {

namespace {

// Bytes the polygon fill holds per outline point: the point, its side and the band's copy of the
// side, with room for the growth of the lists.
constexpr size_t kFillBytesPerPoint = 128;
// Bytes a smooth path holds per vertex: the two curves of its segment, with room for the growth of
// their lists.
constexpr size_t kPathBytesPerVertex = 4 * sizeof(CBezier);
// Segments whose samples are counted between two looks at the limits.
constexpr int32_t kSegmentsPerCheck = 4096;

// The fill options of the shape fills; the fills look at the script's limits and Cancel per row.
// The most points the path gives when flattened (each segment's samples), counted with the work
// charged as it goes; -1 once a limit broke.
int64_t FlattenedPoints(lua_State* L, const CBezierPath& path) {
    int64_t points = 1;
    const int32_t n = path.SegmentCount();
    for (int32_t i = 0; i < n; ++i) {
        if (i % kSegmentsPerCheck == 0 && !CLuaSandbox::Continue(L, kSegmentsPerCheck)) return -1;
        points += path.SegmentSampleCount(i);
    }
    return points;
}

// The outline and the fill of that many points may be held; false once a limit broke.
bool MayFillPoints(lua_State* L, int64_t points) {
    return points >= 0 && CLuaSandbox::Continue(L, points, size_t(points) * kFillBytesPerPoint);
}

int Copy32(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t dst = a.Int(0), src = a.Int(1);
    if (!a.Ok()) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(dst);
    CImageTile32* s = GetScriptBuffer().GetImage32(src);
    if (d && s) CopyScriptImage(d, CMangaScriptBuffer::IsOffscreen(dst), s);
    return 0;
}

int Resize32(lua_State* L) {
    CScriptArgs a(L, 3);
    const int32_t h = a.Int(0), w = a.Int(1), h2 = a.Int(2);
    if (!a.Ok()) return 0;
    CImageTile32* image = GetScriptBuffer().GetImage32(h);
    if (image) ResizeScriptImage(image, CMangaScriptBuffer::IsOffscreen(h), w, h2);
    return 0;
}

int Size32(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t h = a.Int(0);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image) return 0;
    lua_pushinteger(L, image->width);
    lua_pushinteger(L, image->height);
    return 2;
}

int PixelGet32(lua_State* L) {
    CScriptArgs a(L, 3);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image) return 0;
    const uint32_t p = image->GetPixel(x, y);
    lua_pushinteger(L, (p >> 16) & 0xFF);
    lua_pushinteger(L, (p >> 8) & 0xFF);
    lua_pushinteger(L, p & 0xFF);
    lua_pushinteger(L, p >> 24);
    return 4;
}

int PixelSet32(lua_State* L) {
    CScriptArgs a(L, 7);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2);
    const uint32_t colour = a.Colour(3);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image || !image->IsInside(x, y)) return 0;
    RequireImageRoom(*image, NRECT(x, y, 1, 1));
    PlotTilePixelOnTransparent32(image, x, y, colour, 255);
    return 0;
}

int PixelCopy32(lua_State* L) {
    CScriptArgs a(L, 7);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2);
    const uint32_t colour = a.Colour(3);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image || !image->IsInside(x, y)) return 0;
    RequireImageRoom(*image, NRECT(x, y, 1, 1));
    image->SetPixel(x, y, colour);
    return 0;
}

// The rectangle or ellipse of the arguments, turned by the shape angle.
int Shape32(lua_State* L, bool ellipse) {
    CScriptArgs a(L, 9);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), w = a.Int(3), h2 = a.Int(4);
    const uint32_t colour = a.Colour(5);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image) return 0;
    CShape shape;
    const double cx = double(x) + double(w / 2), cy = double(y) + double(h2 / 2);
    const bool made = ellipse ? shape.MakeEllipse(cx, cy, w, h2, GetScriptBuffer().shapeAngle)
                              : shape.MakeRect(cx, cy, w, h2, GetScriptBuffer().shapeAngle);
    if (!made) return 0;
    RequireImageRoom(*image, PointListBounds(shape.points));
    TPolyFillParam param = ScriptFillOptions();
    FillShapeTiles32(image, shape, 0xFF000000u | (colour & 0xFFFFFF), uint8_t(colour >> 24), param);
    return 0;
}

int Rect32(lua_State* L) { return Shape32(L, false); }
int Ellipse32(lua_State* L) { return Shape32(L, true); }

int GaussBlur32(lua_State* L) {
    CScriptArgs a(L, 3);
    const int32_t dst = a.Int(0), src = a.Int(1);
    const double radius = a.Real(2);
    if (!a.Ok() || radius < 0) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(dst);
    CImageTile32* s = GetScriptBuffer().GetImage32(src);
    if (!d || !s) return 0;
    TFilterTarget target;
    target.rect = NRECT(0, 0, int32_t(d->width), int32_t(d->height));
    // The blur's threads stop within a row once a limit breaks or the user cancels.
    target.progress = CLuaSandbox::HostWorkProgress;
    // Larger radii reach beyond any canvas; the kernel is held to what the images can use.
    const double sigma = std::min(radius, double(kMaxScriptImageSide));
    const TFilterGrid grid = TFilterGrid::Of(*s);
    TMemoryUse work{GaussianBlurWorkBytes(target, grid, sigma, s == d)};
    // Blurred in place, the rows' pass lands in a grid of tiles between the passes, which the tile
    // memory carves from large blocks of its own.
    if (s == d) work.tiles32 = FilterRectSlots(grid, target.rect);
    RequireImageRoom(*d, target.rect, work);
    GaussianBlurTiles32(target, *s, d, sigma);
    return 0;
}

int Level32(lua_State* L) {
    CScriptArgs a(L, 6);
    const int32_t h = a.Int(0);
    TLevelParams p;
    p.inputLow = a.Int(1);
    p.inputHigh = a.Int(2);
    p.outputLow = a.Int(3);
    p.outputHigh = a.Int(4);
    p.gamma = a.Real(5);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image) return 0;
    TFilterTarget target;
    target.rect = NRECT(0, 0, int32_t(image->width), int32_t(image->height));
    target.progress = CLuaSandbox::HostWorkProgress;
    LevelTiles32(target, image, p, p, p);
    return 0;
}

void FillVertexOutline(CImageTile32* image, const std::vector<CVector2<double>>& outline, uint32_t colour) {
    RequireImageRoom(*image, PointListBounds(outline));
    TPolyFillParam param = ScriptFillOptions();
    FillPolygonTiles32(image, outline, 0xFF000000u | (colour & 0xFFFFFF), uint8_t(colour >> 24), param);
}

int Polygon32(lua_State* L) {
    CScriptArgs a(L, 5);
    const int32_t h = a.Int(0);
    const uint32_t colour = a.Colour(1);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    const std::vector<CVector2<double>>& vertices = GetScriptBuffer().vertices;
    if (image && vertices.size() >= 3 && MayFillPoints(L, int64_t(vertices.size())))
        FillVertexOutline(image, vertices, colour);
    return 0;
}

int Blob32(lua_State* L) {
    CScriptArgs a(L, 5);
    const int32_t h = a.Int(0);
    const uint32_t colour = a.Colour(1);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    const std::vector<CVector2<double>>& vertices = GetScriptBuffer().vertices;
    if (!image || vertices.size() < 3) return 0;
    if (!CLuaSandbox::Continue(L, int64_t(vertices.size()), vertices.size() * kPathBytesPerVertex)) return 0;
    CBezierPath path;
    if (!path.SetSmoothClosed(vertices, 1.0) || !MayFillPoints(L, FlattenedPoints(L, path))) return 0;
    std::vector<CVector2<double>> outline;
    path.ToPolyline(outline);
    FillVertexOutline(image, outline, colour);
    return 0;
}

int Stroke32(lua_State* L) {
    CScriptArgs a(L, 9);
    const int32_t h = a.Int(0);
    const uint32_t colour = a.Colour(1);
    const double width = a.Coordinate(5), start = a.Real(6), middle = a.Real(7), end = a.Real(8);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    const std::vector<CVector2<double>>& vertices = GetScriptBuffer().vertices;
    if (!image || vertices.size() < 2) return 0;
    if (!CLuaSandbox::Continue(L, int64_t(vertices.size()), vertices.size() * kPathBytesPerVertex)) return 0;
    // The outline follows the curve itself, sampled along each segment from its start to its
    // end, so the width profile reaches its middle and end values also on a straight stroke.
    CBezierBrush path;
    if (!path.SetSmoothOpen(vertices, 1.0)) return 0;
    // Both sides of the curve.
    const int64_t points = FlattenedPoints(L, path);
    if (!MayFillPoints(L, points < 0 ? points : 2 * points + 2)) return 0;
    std::vector<CVector2<double>> outline;
    if (path.BuildProfileOutline(outline, width, start, middle, end) >= 3) FillVertexOutline(image, outline, colour);
    return 0;
}

// Takes ten numbers and does nothing: what it was meant to do was never defined.
int Filter32(lua_State*) { return 0; }

int PixelOp32(lua_State* L) {
    CScriptArgs a(L, 6);
    const int32_t h = a.Int(0);
    const std::string op = a.Text(1);
    const uint32_t colour = a.Colour(2);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image) return 0;
    const int32_t kind = op == "and" ? 0 : op == "xor" ? 2 : op == "not" ? 3 : 1;
    PixelOpScriptImage(image, kind, colour);
    return 0;
}

int Fit32(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t dst = a.Int(0), src = a.Int(1);
    if (!a.Ok()) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(dst);
    CImageTile32* s = GetScriptBuffer().GetImage32(src);
    if (d && s && d != s) FitScriptImage32(d, s);
    return 0;
}

int Fill32(lua_State* L) {
    CScriptArgs a(L, 5);
    const int32_t h = a.Int(0);
    const uint32_t colour = a.Colour(1);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image || !FitsScriptBudget(*image)) return 0;
    RequireWholeImageRoom(*image);
    // One pass over at most the tile budget; its work is charged after it.
    image->Fill(colour);
    ContinueScriptWork(int64_t(image->width) * image->height);
    return 0;
}

int Blt32(lua_State* L) {
    CScriptArgs a(L, 8);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), src = a.Int(3), sx = a.Int(4), sy = a.Int(5),
                  w = a.Int(6), h = a.Int(7);
    if (!a.Ok()) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(dst);
    CImageTile32* s = GetScriptBuffer().GetImage32(src);
    if (d && s) BltScriptRect32(d, GetScriptBuffer().blt32, dx, dy, s, sx, sy, w, h);
    return 0;
}

int BltWhole32(lua_State* L) {
    CScriptArgs a(L, 4);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), src = a.Int(3);
    if (!a.Ok()) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(dst);
    CImageTile32* s = GetScriptBuffer().GetImage32(src);
    if (d && s)
        BltScriptRect32(d, GetScriptBuffer().blt32, dx, dy, s, 0, 0, int32_t(s->width), int32_t(s->height));
    return 0;
}

int BltStretch32(lua_State* L) {
    CScriptArgs a(L, 10);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), dw = a.Int(3), dh = a.Int(4), src = a.Int(5),
                  sx = a.Int(6), sy = a.Int(7), sw = a.Int(8), sh = a.Int(9);
    if (!a.Ok()) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(dst);
    CImageTile32* s = GetScriptBuffer().GetImage32(src);
    if (d && s) StretchBltTiles32(d, GetScriptBuffer().blt32, dx, dy, dw, dh, s, sx, sy, sw, sh);
    return 0;
}

int BltStretchWhole32(lua_State* L) {
    CScriptArgs a(L, 6);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), dw = a.Int(3), dh = a.Int(4), src = a.Int(5);
    if (!a.Ok()) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(dst);
    CImageTile32* s = GetScriptBuffer().GetImage32(src);
    if (d && s)
        StretchBltTiles32(d, GetScriptBuffer().blt32, dx, dy, dw, dh, s, 0, 0, int32_t(s->width),
                          int32_t(s->height));
    return 0;
}

int SetMode32(lua_State* L, int8_t mode, bool withOpacity) {
    CScriptArgs a(L, withOpacity ? 1 : 0);
    const int32_t opacity = withOpacity ? a.Int(0) : 0;
    if (!a.Ok()) return 0;
    GetScriptBuffer().blt32.mode = mode;
    if (withOpacity) GetScriptBuffer().blt32.opacity = uint8_t(opacity & 0xFF);
    return 0;
}

int ModeCopy32(lua_State* L) { return SetMode32(L, 0, false); }
int ModeNormal32(lua_State* L) { return SetMode32(L, 25, true); }
int ModeAdd32(lua_State* L) { return SetMode32(L, 14, true); }
int ModeMul32(lua_State* L) { return SetMode32(L, 13, true); }

// A file without alpha shows the picture as it looks: each pixel over white, so the colour left
// under transparent pixels (black wherever nothing was drawn) does not turn up in the file. False
// once a limit of the script broke.
bool FlattenOntoWhite(CImage32* picture) {
    for (int32_t y = 0; y < picture->height; ++y) {
        if (!ContinueScriptWork(picture->width)) return false;
        uint32_t* row = picture->GetPixelPtr(0, y);
        for (int32_t x = 0; x < picture->width; ++x) {
            uint32_t c = 0xFFFFFFFFu;
            // The form that leaves white alone under a transparent pixel.
            blends::Alpha<true>(c, row[x], 255);
            row[x] = c;
        }
    }
    return true;
}

// The image flattened into a plain picture (absent tiles transparent) and written; true when
// the file was written. Writing files needs the same permission as the io library.
int Save32(lua_State* L, bool png) {
    CScriptArgs a(L, 2);
    const int32_t h = a.Int(0);
    const std::string path = a.Text(1);
    CImageTile32* image = a.Ok() ? GetScriptBuffer().GetImage32(h) : nullptr;
    if (!image) return 0;
    bool written = false;
    if (GetScriptBuffer().filesAllowed && !path.empty() && FitsScriptBudget(*image)) {
        // The picture, and the rows the writers hold beside it.
        RequireScriptRoom(0, (int64_t(image->width) + 64) * image->height * 4 + int64_t(image->width) * 8);
        CImage32 picture;
        if (picture.Resize(int32_t(image->width), int32_t(image->height))) {
            CopyTilesToImage32(&picture, 0, 0, image);
            // The BMP writer lays the pixels over white itself. Both writers stop, writing
            // nothing, once a limit breaks or the user cancels.
            const TProgressCallback progress = CLuaSandbox::HostWorkProgress;
            if (png) {
                written = FlattenOntoWhite(&picture) && SavePng24(path, picture, progress);
            } else {
                written = SaveBmp24(picture, path, 600, progress);
            }
        }
    }
    lua_pushboolean(L, written);
    return 1;
}

int SaveBitmap32(lua_State* L) { return Save32(L, false); }
int SavePng32(lua_State* L) { return Save32(L, true); }

}  // namespace

std::vector<luaL_Reg> ImageFunctions32() {
    return {
        {"svl_img32_copy", Copy32},
        {"svl_img32_resize", Resize32},
        {"svl_img32_size", Size32},
        {"svl_img32_pixelget", PixelGet32},
        {"svl_img32_pixelset", PixelSet32},
        {"svl_img32_pixelcopy", PixelCopy32},
        {"svl_img32_rect", Rect32},
        {"svl_img32_ellipse", Ellipse32},
        {"svl_img32_gaussblur", GaussBlur32},
        {"svl_img32_level", Level32},
        {"svl_img32_polygon", Polygon32},
        {"svl_img32_blob", Blob32},
        {"svl_img32_stroke", Stroke32},
        {"svl_img32_filter", Filter32},
        {"svl_img32_filter_", PixelOp32},
        {"svl_img32_fit", Fit32},
        {"svl_img32_fill", Fill32},
        {"svl_img32_blt", Blt32},
        {"svl_img32_blt_", BltWhole32},
        {"svl_img32_bltstr", BltStretch32},
        {"svl_img32_bltstr_", BltStretchWhole32},
        {"svl_img32_bltmode_copy", ModeCopy32},
        {"svl_img32_bltmode_normal", ModeNormal32},
        {"svl_img32_bltmode_add", ModeAdd32},
        {"svl_img32_bltmode_mul", ModeMul32},
        {"svl_img32_bm_copy", ModeCopy32},
        {"svl_img32_bm_normal", ModeNormal32},
        {"svl_img32_bm_add", ModeAdd32},
        {"svl_img32_bm_mul", ModeMul32},
        {"svl_img32_save_bitmap", SaveBitmap32},
        {"svl_img32_save_png", SavePng32},
    };
}

}  // namespace tavu
