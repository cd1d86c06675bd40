// The image functions of 8-bit and 1-bit images: sizing, pixels, rectangles, ellipses, the 8-bit
// blits and the combination of an 8-bit image into a 32-bit image's alpha.
#include <algorithm>

#include "image/poly_fill_tiles8.h"
#include "script/script_args.h"
#include "script/script_buffer.h"
#include "script/script_functions.h"
#include "script/script_growth.h"
#include "script/script_image_ops.h"
#include "support/lua_sandbox.h"
#include "vector/point_list_bounds.h"
#include "vector/shape.h"
#include "vector/shape_fill_tiles.h"

namespace tavu {

namespace {

// Lua functions by which scripts size, read, draw on and blit 8-bit and 1-bit tile images, handed
// out as two registration lists. The usual path is to read integer arguments, turn handles into
// images through the script buffer, and return no results when either step fails. The drawing
// functions have the memory for new tiles weighed before they write, here or in
// script_image_ops.cpp, and a refusal throws and ends the run. The 8-bit blits also depend on
// shared state: the mode functions store into the buffer's blt8, and later blits read it.
template <class TTiles>
TTiles* Image(int32_t handle);
// The general template has no body, so using Image with a third tile type fails at link time
// instead of reaching the wrong getter.
template <>
CImageTile8* Image<CImageTile8>(int32_t handle) {
    return GetScriptBuffer().GetImage8(handle);
}
template <>
CImageTile1* Image<CImageTile1>(int32_t handle) {
    return GetScriptBuffer().GetImage1(handle);
}

// The destination handle comes first. The offscreen flag is taken from the handle number, not from
// the image, and decides whether the copy may change the destination's size or only its pixels.
template <class TTiles>
int Copy(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t dst = a.Int(0), src = a.Int(1);
    if (!a.Ok()) return 0;
    TTiles* d = Image<TTiles>(dst);
    TTiles* s = Image<TTiles>(src);
    if (d && s) CopyScriptImage(d, CMangaScriptBuffer::IsOffscreen(dst), s);
    return 0;
}

// Here h is the handle and h2 the new height. The size is passed on as given, so zero or negative
// values reach ResizeScriptImage.
template <class TTiles>
int Resize(lua_State* L) {
    CScriptArgs a(L, 3);
    const int32_t h = a.Int(0), w = a.Int(1), h2 = a.Int(2);
    if (!a.Ok()) return 0;
    if (TTiles* image = Image<TTiles>(h)) ResizeScriptImage(image, CMangaScriptBuffer::IsOffscreen(h), w, h2);
    return 0;
}

// Gives width, then height. With a bad handle there are no results at all, so a script that
// assigns them to two variables finds both nil.
template <class TTiles>
int Size(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t h = a.Int(0);
    TTiles* image = a.Ok() ? Image<TTiles>(h) : nullptr;
    if (!image) return 0;
    lua_pushinteger(L, image->width);
    lua_pushinteger(L, image->height);
    return 2;
}

template <class TTiles>
int PixelGet(lua_State* L) {
    CScriptArgs a(L, 3);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2);
    TTiles* image = a.Ok() ? Image<TTiles>(h) : nullptr;
    if (!image) return 0;
    lua_pushinteger(L, image->GetPixel(x, y));
    return 1;
}

// The rectangle (x, y, w, h) clipped to the image; false when nothing is left.
bool ClipRect(uint32_t width, uint32_t height, int32_t x, int32_t y, int32_t w, int32_t h, int32_t* x0, int32_t* y0,
              int32_t* x1, int32_t* y1) {
    *x0 = std::max(x, 0);
    *y0 = std::max(y, 0);
    *x1 = int32_t(std::min<int64_t>(int64_t(x) + w, width));
    *y1 = int32_t(std::min<int64_t>(int64_t(y) + h, height));
    // The sums are made in 64 bits because x + w can pass the int32 range: x = 10 and w =
    // 2147483647 give 2147483657, cut to the image width. With x = -5, w = 20 and a width of 100,
    // columns 0 to 14 remain. A zero width or height leaves nothing and gives false.
    return *x0 < *x1 && *y0 < *y1;
}

// The centre uses integer halves: x = 10 with w = 5 puts it at 12.0, not 12.5, while the full w
// and h still go in as the size.
CShape EllipseIn(int32_t x, int32_t y, int32_t w, int32_t h) {
    CShape shape;
    shape.MakeEllipse(double(x) + double(w / 2), double(y) + double(h / 2), w, h, 0.0);
    return shape;
}

// The fills look at the script's limits and Cancel per row.
// Runs put(x, y) over the rectangle clipped to the image, row by row, with the work charged and the
// limits looked at per row.
template <class TPut>
void ForEachPixelIn(uint32_t width, uint32_t height, int32_t x, int32_t y, int32_t w, int32_t h, const TPut& put) {
    int32_t x0, y0, x1, y1;
    if (!ClipRect(width, height, x, y, w, h, &x0, &y0, &x1, &y1)) return;
    for (int32_t v = y0; v < y1; ++v) {
        // Charged before the row is drawn, and only for its clipped width. On a stop the rows
        // already drawn stay, and the caller returns as usual.
        if (!ContinueScriptWork(x1 - x0)) return;
        for (int32_t u = x0; u < x1; ++u) put(u, v);
    }
}

// --- 8 bits

int PixelSet8(lua_State* L) {
    CScriptArgs a(L, 5);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), value = a.Int(3), opacity = a.Int(4);
    CImageTile8* image = a.Ok() ? GetScriptBuffer().GetImage8(h) : nullptr;
    if (!image || !image->IsInside(x, y)) return 0;
    // Must come before the write, so that a refusal leaves the image unchanged. Where the tile
    // already exists nothing is weighed, which keeps repeated pixel calls cheap.
    RequireImageRoom(*image, NRECT(x, y, 1, 1));
    // Value and opacity keep their low 8 bits and are not clamped: 256 becomes 0, 300 becomes 44
    // and -1 becomes 255.
    image->BlendPixel(x, y, uint8_t(value & 0xFF), uint8_t(opacity & 0xFF));
    return 0;
}

// Differs from PixelSet8 in replacing the pixel outright, so it takes no opacity.
int PixelCopy8(lua_State* L) {
    CScriptArgs a(L, 4);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), value = a.Int(3);
    CImageTile8* image = a.Ok() ? GetScriptBuffer().GetImage8(h) : nullptr;
    if (!image || !image->IsInside(x, y)) return 0;
    RequireImageRoom(*image, NRECT(x, y, 1, 1));
    image->SetPixel(x, y, uint8_t(value & 0xFF));
    return 0;
}

int Rect8(lua_State* L) {
    CScriptArgs a(L, 7);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), w = a.Int(3), h2 = a.Int(4), value = a.Int(5),
                  opacity = a.Int(6);
    CImageTile8* image = a.Ok() ? GetScriptBuffer().GetImage8(h) : nullptr;
    if (!image) return 0;
    // Weighs the whole rectangle once, so a refusal comes before the first pixel and not halfway
    // through the fill.
    RequireImageRoom(*image, NRECT(x, y, w, h2));
    ForEachPixelIn(image->width, image->height, x, y, w, h2, [&](int32_t u, int32_t v) {
        image->BlendPixel(u, v, uint8_t(value & 0xFF), uint8_t(opacity & 0xFF));
    });
    return 0;
}

int Ellipse8(lua_State* L) {
    CScriptArgs a(L, 7);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), w = a.Int(3), h2 = a.Int(4), value = a.Int(5),
                  opacity = a.Int(6);
    CImageTile8* image = a.Ok() ? GetScriptBuffer().GetImage8(h) : nullptr;
    if (!image) return 0;
    const CShape shape = EllipseIn(x, y, w, h2);
    // The bounds come from the outline's own points, so the weighing follows the shape that is
    // filled, not the script's rectangle.
    RequireImageRoom(*image, PointListBounds(shape.points));
    TPolyFillParam param = ScriptFillOptions();
    FillPolygonTiles8(image, shape.points, uint8_t(value & 0xFF), uint8_t(opacity & 0xFF), param);
    return 0;
}

int Blt8(lua_State* L) {
    CScriptArgs a(L, 8);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), src = a.Int(3), sx = a.Int(4), sy = a.Int(5),
                  w = a.Int(6), h = a.Int(7);
    if (!a.Ok()) return 0;
    CImageTile8* d = GetScriptBuffer().GetImage8(dst);
    CImageTile8* s = GetScriptBuffer().GetImage8(src);
    // Weighing, clipping and stopping happen inside BltScriptRect8, which also does nothing when
    // both handles give the same image.
    if (d && s) BltScriptRect8(d, GetScriptBuffer().blt8, dx, dy, s, sx, sy, w, h);
    return 0;
}

int BltWhole8(lua_State* L) {
    CScriptArgs a(L, 4);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), src = a.Int(3);
    if (!a.Ok()) return 0;
    CImageTile8* d = GetScriptBuffer().GetImage8(dst);
    CImageTile8* s = GetScriptBuffer().GetImage8(src);
    if (d && s)
        BltScriptRect8(d, GetScriptBuffer().blt8, dx, dy, s, 0, 0, int32_t(s->width), int32_t(s->height));
    return 0;
}

// The destination rectangle, with its size, comes before the source handle, and the source
// rectangle after it. A zero or negative size on either side draws nothing.
int BltStretch8(lua_State* L) {
    CScriptArgs a(L, 10);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), dw = a.Int(3), dh = a.Int(4), src = a.Int(5),
                  sx = a.Int(6), sy = a.Int(7), sw = a.Int(8), sh = a.Int(9);
    if (!a.Ok()) return 0;
    CImageTile8* d = GetScriptBuffer().GetImage8(dst);
    CImageTile8* s = GetScriptBuffer().GetImage8(src);
    if (d && s) StretchBltTiles8(d, GetScriptBuffer().blt8, dx, dy, dw, dh, s, sx, sy, sw, sh);
    return 0;
}

int BltStretchWhole8(lua_State* L) {
    CScriptArgs a(L, 6);
    const int32_t dst = a.Int(0), dx = a.Int(1), dy = a.Int(2), dw = a.Int(3), dh = a.Int(4), src = a.Int(5);
    if (!a.Ok()) return 0;
    CImageTile8* d = GetScriptBuffer().GetImage8(dst);
    CImageTile8* s = GetScriptBuffer().GetImage8(src);
    if (d && s)
        StretchBltTiles8(d, GetScriptBuffer().blt8, dx, dy, dw, dh, s, 0, 0, int32_t(s->width),
                         int32_t(s->height));
    return 0;
}

int Sub32(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t h32 = a.Int(0), h8 = a.Int(1);
    if (!a.Ok()) return 0;
    CImageTile32* d = GetScriptBuffer().GetImage32(h32);
    CImageTile8* s = GetScriptBuffer().GetImage8(h8);
    if (!d || !s) return 0;
    // A fresh info is used, so the blit mode and opacity the script has set play no part. Both
    // images are aligned at their top left corners, without scaling.
    TBltInfo32 info;
    info.mode = 21;
    BltScript8To32(info, d, s);
    return 0;
}

// Takes a 1-bit and an 8-bit handle and does nothing: the 8-to-1-bit blit has no subtracting mode.
int Sub1(lua_State*) { return 0; }

// Stores the mode for the 8-bit blits that follow, until another mode call. Without opacity no
// argument is expected and the stored one stays: after normal with 100, a switch to copy leaves
// 100 in place.
int SetMode8(lua_State* L, int8_t mode, bool withOpacity) {
    CScriptArgs a(L, withOpacity ? 1 : 0);
    const int32_t opacity = withOpacity ? a.Int(0) : 0;
    if (!a.Ok()) return 0;
    GetScriptBuffer().blt8.mode = mode;
    if (withOpacity) GetScriptBuffer().blt8.opacity = uint8_t(opacity & 0xFF);
    return 0;
}

// Mode 0 is the one for which StretchTiles also writes source rows that have no tiles.
int ModeCopy8(lua_State* L) { return SetMode8(L, 0, false); }
int ModeNormal8(lua_State* L) { return SetMode8(L, 4, true); }
int ModeAdd8(lua_State* L) { return SetMode8(L, 6, true); }

// --- 1 bit

int PixelSet1(lua_State* L) {
    CScriptArgs a(L, 4);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), value = a.Int(3);
    CImageTile1* image = a.Ok() ? GetScriptBuffer().GetImage1(h) : nullptr;
    if (!image || !image->IsInside(x, y)) return 0;
    RequireImageRoom(*image, NRECT(x, y, 1, 1));
    // Only the lowest bit counts: 1, 3 and 255 set the pixel to 1, while 0 and 2 set it to 0.
    image->SetPixel(x, y, uint8_t(value & 1));
    return 0;
}

int Rect1(lua_State* L) {
    CScriptArgs a(L, 6);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), w = a.Int(3), h2 = a.Int(4), value = a.Int(5);
    CImageTile1* image = a.Ok() ? GetScriptBuffer().GetImage1(h) : nullptr;
    if (!image) return 0;
    RequireImageRoom(*image, NRECT(x, y, w, h2));
    ForEachPixelIn(image->width, image->height, x, y, w, h2,
                   [&](int32_t u, int32_t v) { image->SetPixel(u, v, uint8_t(value & 1)); });
    return 0;
}

int Ellipse1(lua_State* L) {
    CScriptArgs a(L, 6);
    const int32_t h = a.Int(0), x = a.Int(1), y = a.Int(2), w = a.Int(3), h2 = a.Int(4), value = a.Int(5);
    CImageTile1* image = a.Ok() ? GetScriptBuffer().GetImage1(h) : nullptr;
    if (!image) return 0;
    const CShape shape = EllipseIn(x, y, w, h2);
    RequireImageRoom(*image, PointListBounds(shape.points));
    // The antialias setting is read at the moment of the call, so a script that changes it affects
    // only later fills.
    TPolyFillParam param = ScriptFillOptions();
    FillShapeTiles1(image, shape, uint8_t(value & 1), 255, param);
    return 0;
}

}  // namespace

// The bltmode_ and bm_ names lead to the same functions and so to the same stored mode. A trailing
// underscore marks the variant that takes the whole source. The list has no null end entry, so
// whoever registers it has to go by its size or add one.
std::vector<luaL_Reg> ImageFunctions8() {
    return {
        {"svl_img8_copy", Copy<CImageTile8>},
        {"svl_img8_resize", Resize<CImageTile8>},
        {"svl_img8_size", Size<CImageTile8>},
        {"svl_img8_pixelget", PixelGet<CImageTile8>},
        {"svl_img8_pixelset", PixelSet8},
        {"svl_img8_pixelcopy", PixelCopy8},
        {"svl_img8_rect", Rect8},
        {"svl_img8_ellipse", Ellipse8},
        {"svl_img8_blt", Blt8},
        {"svl_img8_blt_", BltWhole8},
        {"svl_img8_bltstr", BltStretch8},
        {"svl_img8_bltstr_", BltStretchWhole8},
        {"svl_img8_sub32", Sub32},
        {"svl_img8_sub1", Sub1},
        {"svl_img8_bltmode_copy", ModeCopy8},
        {"svl_img8_bltmode_normal", ModeNormal8},
        {"svl_img8_bltmode_add", ModeAdd8},
        {"svl_img8_bm_copy", ModeCopy8},
        {"svl_img8_bm_normal", ModeNormal8},
        {"svl_img8_bm_add", ModeAdd8},
    };
}

// Both pixelset and pixelcopy lead to PixelSet1, since the 1-bit write takes no opacity that could
// tell them apart.
std::vector<luaL_Reg> ImageFunctions1() {
    return {
        {"svl_img1_copy", Copy<CImageTile1>},
        {"svl_img1_resize", Resize<CImageTile1>},
        {"svl_img1_size", Size<CImageTile1>},
        {"svl_img1_pixelget", PixelGet<CImageTile1>},
        {"svl_img1_pixelset", PixelSet1},
        {"svl_img1_pixelcopy", PixelSet1},
        {"svl_img1_rect", Rect1},
        {"svl_img1_ellipse", Ellipse1},
    };
}

}  // namespace tavu
