// The "bs_" functions of brush scripts. Each reads its parameters counting back from the last
// argument of the call, so extra arguments in front are ignored; a call with too few arguments
// reads the missing ones as nil (0 or empty text), never from outside its own frame. Numbers that
// are integers for the program are rounded halves-to-even here, not truncated.
//
// The functions that work in C charge that work to the script's budget before they do it
// (CLuaSandbox::ChargeWork, which stops the script once the budget or the clock has run out), the
// polygon fills look at the limits again per row as they go, and what a script gathers (polygon
// points, path segments, debug text) stays within bounds. A charge may leave through longjmp, so
// it comes before any object with a destructor is made.
#include <lua.hpp>

#include <algorithm>
#include <cmath>

#include "brush/brush_script.h"
#include "brush/manga_brush.h"
#include "image/blend_pixel.h"
#include "image/random.h"
#include "image/safe_math.h"
#include "image/time_ms.h"
#include "support/lua_sandbox.h"
#include "vector/point_stats.h"
#include "vector/shape.h"

namespace tavu {

namespace {

// Not owned. Null means that no script brush is running, and the functions that need one then
// return no values to the script.
CMangaBrush* gScriptBrush = nullptr;
int32_t gScriptStrokes = 0;
// Pixels filled per unit of work charged.
constexpr double kPixelsPerStep = 4.0;
// Sub-rows the polygon fill samples per pixel row.
constexpr double kSubRowsPerRow = 4.0;

// The parameters of one call: the last n arguments.
class TArgs {
public:
    // With five arguments on the stack and n = 2, first_ is 4, so parameters 0 and 1 are stack
    // slots 4 and 5. With a single argument first_ is 0: parameter 0 counts as missing and the
    // argument is taken as parameter 1, so it is the leading parameters that go missing.
    TArgs(lua_State* L, int n) : L_(L), first_(lua_gettop(L) - n + 1) {}
    double Number(int k) const {
        const int at = first_ + k;
        // Slots below 1 must not reach Lua, where index 0 is not valid and negative ones count
        // from the top. lua_tonumber also takes numeric text and gives 0 for what it cannot
        // convert.
        return at >= 1 ? double(lua_tonumber(L_, at)) : 0.0;
    }
    int32_t Integer(int k) const { return RoundScriptInteger(Number(k)); }
    // Positions and sizes: finite and clamped.
    double Coord(int k) const { return ClampScriptCoord(Number(k)); }
    // Clamping comes first, so infinity gives 0 here, while Integer turns it into the end of the
    // 32-bit range.
    int32_t IntCoord(int k) const { return RoundScriptInteger(Coord(k)); }
    // Angles and factors: finite, else 0.
    double Finite(int k) const {
        // Not limited in size: 1e300 passes, so a product with this value can still overflow and
        // the caller has to deal with that.
        const double v = Number(k);
        return std::isfinite(v) ? v : 0.0;
    }
    // The low eight bits of an integer: colour components and opacities.
    uint8_t Byte(int k) const { return uint8_t(Integer(k) & 0xFF); }
    // Text; a number becomes its text; nil and anything without a text form are empty.
    const char* Text(int k, size_t* length) const {
        const int at = first_ + k;
        if (at < 1 || !lua_isstring(L_, at)) {
            *length = 0;
            return "";
        }
        // For a number this replaces the stack slot with its text. The pointer belongs to Lua and
        // holds while the value stays on the stack; the length is passed along because Lua text
        // may contain zero bytes.
        return lua_tolstring(L_, at, length);
    }

private:
    lua_State* L_;
    int first_;
};

// Must not be called while gScriptBrush is null; the check at the top of each caller ensures that.
CMangaBrush& B() { return *gScriptBrush; }

// Takes three parameters in a row starting at k, as red, green and blue. Components wrap instead
// of saturating, so 256 becomes 0. Alpha is always full, since opacity travels as a separate
// value.
uint32_t ColourOf(const TArgs& a, int k) {
    return 0xFF000000u | uint32_t(a.Byte(k)) << 16 | uint32_t(a.Byte(k + 1)) << 8 | a.Byte(k + 2);
}

// The return value is the number of results for Lua, so callers can return it directly. Alpha is
// left out.
int PushRGB(lua_State* L, uint32_t c) {
    lua_pushinteger(L, (c >> 16) & 0xFF);
    lua_pushinteger(L, (c >> 8) & 0xFF);
    lua_pushinteger(L, c & 0xFF);
    return 3;
}

// Pushes in list order, which is the order in which the script receives the results.
int PushNumbers(lua_State* L, std::initializer_list<double> values) {
    for (double v : values) lua_pushnumber(L, v);
    return int(values.size());
}

// The size of the target's grid; 0 x 0 without a target.
void TargetSize(const CMangaBrush& b, double* w, double* h) {
    *w = *h = 0.0;
    if (b.layer32) {
        *w = b.layer32->width;
        *h = b.layer32->height;
    } else if (b.layer8) {
        *w = b.layer8->width;
        *h = b.layer8->height;
    } else if (b.layer1) {
        *w = b.layer1->width;
        *h = b.layer1->height;
    }
}

// What filling the box (x0, y0)-(x1, y1) of the target costs: its pixels and its rows, clipped to
// the target. Drawing outside the target costs nothing but the call.
int64_t FillCost(const CMangaBrush& b, double x0, double y0, double x1, double y1) {
    double w = 0.0, h = 0.0;
    TargetSize(b, &w, &h);
    // The outer max turns the negative overlap of a box outside the target into 0. In a 100 x 100
    // target the box (-10, 0)-(30, 20) gives cw 30 and ch 20, so 600 / 4 + 20 * 4 + 1 = 231 units.
    const double cw = std::max(0.0, std::min(x1, w) - std::max(x0, 0.0));
    const double ch = std::max(0.0, std::min(y1, h) - std::max(y0, 0.0));
    // The added 1 keeps even an empty fill from being free, so a loop of such calls still uses up
    // the budget.
    return int64_t(cw * ch / kPixelsPerStep + ch * kSubRowsPerRow) + 1;
}

// A filled point list: building its sides, and the box it covers.
int64_t PolygonFillCost(const CMangaBrush& b, const std::vector<CVector2<double>>& points) {
    if (points.empty()) return 1;
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const CVector2<double>& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // The box gets a margin of two pixels on each side. The number of points is added because the
    // sides have to be built even when nothing falls inside the target.
    return int64_t(points.size()) + FillCost(b, x0 - 2.0, y0 - 2.0, x1 + 2.0, y1 + 2.0);
}

void Charge(lua_State* L, int64_t units) { CLuaSandbox::ChargeWork(L, units); }

// Every function checks for a current brush: a script state outlives nothing, but a function kept
// by a script could be called while no brush is set.
#define SCRIPT_BRUSH_OR_RETURN \
    if (!gScriptBrush) return 0

// Lua needs a plain function for each name, so the option's index is a template argument; it
// counts from 0, and bs_param1 is Param<0>.
template <int I>
int Param(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    lua_pushinteger(L, B().scriptParams[I]);
    return 1;
}

int Debug(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    size_t n = 0;
    const char* text = TArgs(L, 1).Text(0, &n);
    // One unit per 16 bytes, charged before the text is appended; shorter texts add nothing.
    Charge(L, int64_t(n / 16));
    B().AppendScriptDebugLine(text, n);
    return 0;
}

int CanvasWidth(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {double(B().canvasWidth)});
}
int CanvasHeight(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {double(B().canvasHeight)});
}
int CanvasDpi(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {double(B().canvasDpi)});
}
int CanvasAngle(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {B().canvasAngle});
}
int Width(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {B().scriptWidth});
}
int WidthMax(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {B().scriptWidthMax});
}
int WidthMin(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {B().scriptWidthMin});
}
int Opaque(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {B().scriptOpaque});
}
int Ms(lua_State* L) {
    // Works without a current brush. The time is narrowed to a signed 32-bit number before it
    // reaches the script.
    lua_pushinteger(L, int32_t(GetTimeMs()));
    return 1;
}
int Count(lua_State* L) {
    lua_pushinteger(L, gScriptStrokes);
    return 1;
}
int Base(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const CMangaBrush& b = B();
    // A base of (-1, -1) stands for none and must reach the script unshifted, so the offset is
    // subtracted only when a coordinate differs from -1. A base of (50, 20) with offset (10, 5)
    // gives (40, 15).
    if (b.baseX != -1.0 || b.baseY != -1.0) return PushNumbers(L, {b.baseX - b.scriptOffsetX, b.baseY - b.scriptOffsetY});
    return PushNumbers(L, {-1.0, -1.0});
}
int Fore(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushRGB(L, B().foreColor);
}
int Bg(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushRGB(L, B().backColor);
}
int ForeBg(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const double t = TArgs(L, 1).Finite(0) * 255.0;
    // Truncated, not rounded: 0.5 gives 127.5 and so an opacity of 127. Factors above 1 wrap
    // through the mask: 2.0 gives 510, which becomes 254.
    const uint8_t o = uint8_t(TruncToInt32(t) & 0xFF);
    // The blend changes its first argument in place, so it starts as a copy of the background and
    // the brush's own colour stays as it is.
    uint32_t c = B().backColor;
    BlendPixelNormal(c, B().foreColor, o);
    return PushRGB(L, c);
}
int Dir(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {B().direction.x, B().direction.y});
}
int Normal(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    return PushNumbers(L, {B().normal.x, B().normal.y});
}

int Distance(lua_State* L) {
    const TArgs a(L, 2);
    const double x = a.Number(0), y = a.Number(1);
    const double d = x * x + y * y;
    // Not-a-number fails the comparison and gives 0 instead of spreading into the script's
    // positions.
    return PushNumbers(L, {d > 0.0 ? std::sqrt(d) : 0.0});
}
int Grand(lua_State* L) {
    const TArgs a(L, 2);
    double sum = 0.0;
    // Each term is evenly spread over -0.5 to 0.5 and has variance 1/12, so 48 of them sum to
    // variance 4 and deviation 2. The factor 0.5 brings that to 1, which makes the first parameter
    // the mean and the second the standard deviation. One call takes 48 draws from the shared
    // generator.
    for (int i = 0; i < 48; ++i) sum += DrawRandom() / 32767.0 - 0.5;
    return PushNumbers(L, {a.Number(0) + a.Number(1) * 0.5 * sum});
}
int Atan(lua_State* L) {
    const TArgs a(L, 2);
    const double x = a.Number(0), y = a.Number(1);
    // Parameters come as x, y, the reverse of atan2's own order: (0, 1) gives a quarter turn. The
    // test for zero makes the result 0 for negative zeros as well, where atan2 could give pi.
    return PushNumbers(L, {x == 0.0 && y == 0.0 ? 0.0 : std::atan2(y, x)});
}
int Rotate(lua_State* L) {
    const TArgs a(L, 3);
    const double x = a.Number(0), y = a.Number(1), t = a.Number(2);
    const double c = std::cos(t), s = std::sin(t);
    // The angle is in radians: (1, 0) turned by pi / 2 gives (0, 1).
    return PushNumbers(L, {x * c - y * s, x * s + y * c});
}

int PixelGet(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    const uint32_t c = B().GetScriptPixel(a.IntCoord(0), a.IntCoord(1));
    PushRGB(L, c);
    // Alpha follows the three colour values as the fourth result, hence the count of 4.
    lua_pushinteger(L, c >> 24);
    return 4;
}
int PixelGetAlpha(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    lua_pushinteger(L, B().GetScriptAlpha(a.IntCoord(0), a.IntCoord(1)));
    return 1;
}
int PixelSet(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 6);
    // The colour values are handed on as full integers, not cut to their low eight bits as they
    // are for the fills.
    B().SetScriptPixel(a.IntCoord(0), a.IntCoord(1), a.Integer(2), a.Integer(3), a.Integer(4), a.Integer(5));
    return 0;
}

int Rect(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 8);
    const int32_t x = a.IntCoord(0), y = a.IntCoord(1), w = a.IntCoord(2), h = a.IntCoord(3);
    // The cost is charged before FillRect, so a script out of budget is stopped before any pixel
    // changes. A negative width or height counts as no area.
    Charge(L, FillCost(B(), x, y, double(x) + w, double(y) + h));
    B().FillRect(x, y, w, h, ColourOf(a, 4), a.Byte(7));
    return 0;
}
int Ellipse(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 9);
    const double x = a.Coord(0), y = a.Coord(1), w = a.Coord(2), h = a.Coord(3), angle = a.Finite(4);
    const uint32_t colour = ColourOf(a, 5);
    const uint8_t opacity = a.Byte(8);
    // Turned, the ellipse stays inside the circle of its larger side.
    const double reach = std::max(std::fabs(w), std::fabs(h)) * 0.5 + 2.0;
    // The outline has at most 512 points.
    Charge(L, FillCost(B(), x - reach, y - reach, x + reach, y + reach) + 512);
    // Circles under 200 across are drawn as a dab, for which the angle does not matter; from 200
    // up they take the polygon way like other ellipses. A circle of zero or negative size draws
    // nothing.
    if (w == h && w < 200.0) {
        if (w > 0.0) B().DrawDab(x, y, w * 0.5, colour, opacity, true, 1.0);
        return 0;
    }
    // Made only after the charge, because a stop by longjmp would skip its destructor.
    CShape shape;
    if (shape.MakeEllipse(x, y, w, h, angle)) B().FillPolygon(shape.points, colour, opacity);
    return 0;
}
int Air(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 8);
    const double w = a.Coord(2);
    // The script's value goes to DrawDab unchanged within these limits; a value that is not finite
    // has already become 0.
    const double hardness = std::clamp(a.Finite(3), -1000.0, 1000.0);
    const double x = a.Coord(0), y = a.Coord(1), reach = std::fabs(w) * 0.5 + 2.0;
    Charge(L, FillCost(B(), x - reach, y - reach, x + reach, y + reach));
    // A negative width is charged by its absolute size but draws nothing.
    if (w > 0.0) B().DrawDab(a.Coord(0), a.Coord(1), w * 0.5, ColourOf(a, 4), a.Byte(7), false, hardness);
    return 0;
}

int Polygon(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    // Past the limit the point is dropped without an error, and the script goes on with the
    // polygon it has.
    if (B().polygon.size() < kScriptPolygonPoints) B().polygon.emplace_back(a.Coord(0), a.Coord(1));
    return 0;
}
int PolygonMove(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    const double dx = a.Coord(0), dy = a.Coord(1);
    Charge(L, int64_t(B().polygon.size()));
    // Clamped again after the sum, so repeated moves cannot push points ever further out. Points
    // that reach the limit stay there, and the shape is then distorted.
    for (CVector2<double>& p : B().polygon) p = {ClampScriptCoord(p.x + dx), ClampScriptCoord(p.y + dy)};
    return 0;
}
int PolygonMoveCenter(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    // Two passes over the points, one for the average and one for the shift, hence twice the
    // count.
    Charge(L, 2 * int64_t(B().polygon.size()));
    double mx = 0.0, my = 0.0;
    if (!AveragePoints(B().polygon, &mx, &my)) return 0;
    // The average of the points moves to the origin, not the centre of their box, so a side with
    // many points pulls the centre towards it.
    for (CVector2<double>& p : B().polygon) p = {p.x - mx, p.y - my};
    return 0;
}
int PolygonRotate(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const double t = TArgs(L, 1).Finite(0);
    const double c = std::cos(t), s = std::sin(t);
    Charge(L, int64_t(B().polygon.size()));
    // Turns about the origin, so a shape that should turn in place has to be centred first. Both
    // new coordinates are computed before p is assigned, so the second still uses the old x.
    for (CVector2<double>& p : B().polygon) p = {p.x * c - p.y * s, p.x * s + p.y * c};
    return 0;
}
int PolygonMul(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    const double sx = a.Finite(0), sy = a.Finite(1);
    Charge(L, int64_t(B().polygon.size()));
    // The factors are finite but not limited, so the product is clamped; one that overflows to
    // infinity becomes 0.
    for (CVector2<double>& p : B().polygon) p = {ClampScriptCoord(p.x * sx), ClampScriptCoord(p.y * sy)};
    return 0;
}
int PolygonRegion(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const auto& points = B().polygon;
    Charge(L, int64_t(points.size()));
    // A size of -1 marks an empty polygon, since a single point already gives a size of 0.
    if (points.empty()) return PushNumbers(L, {0.0, 0.0, -1.0, -1.0});
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const CVector2<double>& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return PushNumbers(L, {x0, y0, x1 - x0, y1 - y0});
}
int PolygonClear(lua_State*) {
    SCRIPT_BRUSH_OR_RETURN;
    // Swapping with an empty vector gives the memory back, which clear() alone would not promise.
    std::vector<CVector2<double>>().swap(B().polygon);
    return 0;
}

// The path's operators refuse values that are not finite; positions are clamped first. A path
// holds at most kScriptPathSegments segments; further ones are ignored.
bool PathFull() { return B().path.SegmentCount() >= kScriptPathSegments; }
// Four control points per segment; the added 1 means that transforming an empty path is charged
// too.
int64_t PathSize() { return 4 * int64_t(B().path.SegmentCount()) + 1; }

int BezierBegin(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    // Drops the path gathered so far, so no check for a full path is needed here.
    B().path.Clear();
    B().path.MoveTo(a.Coord(0), a.Coord(1));
    return 0;
}
int BezierM(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    if (PathFull()) return 0;
    // Keeps the segments already gathered and starts another part, unlike bs_bezier_begin.
    B().path.StartSubpath(a.Coord(0), a.Coord(1));
    return 0;
}
int BezierL(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    if (PathFull()) return 0;
    B().path.LineTo(a.Coord(0), a.Coord(1));
    return 0;
}
int BezierC(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 6);
    if (PathFull()) return 0;
    B().path.CurveTo(a.Coord(0), a.Coord(1), a.Coord(2), a.Coord(3), a.Coord(4), a.Coord(5));
    return 0;
}
int BezierV(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 4);
    if (PathFull()) return 0;
    B().path.CurveToV(a.Coord(0), a.Coord(1), a.Coord(2), a.Coord(3));
    return 0;
}
int BezierY(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 4);
    if (PathFull()) return 0;
    B().path.CurveToY(a.Coord(0), a.Coord(1), a.Coord(2), a.Coord(3));
    return 0;
}
int BezierMove(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    Charge(L, PathSize());
    B().path.Translate(a.Coord(0), a.Coord(1));
    return 0;
}
int BezierMoveCenter(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    Charge(L, 2 * PathSize());
    // An empty path has no centre to move, so it is left alone.
    if (B().path.SegmentCount() > 0) B().path.MoveToCentre();
    return 0;
}
int BezierRotate(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    Charge(L, PathSize());
    B().path.Rotate(TArgs(L, 1).Finite(0));
    return 0;
}
int BezierMul(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 2);
    Charge(L, PathSize());
    B().path.Scale(a.Finite(0), a.Finite(1));
    return 0;
}
int BezierRegion(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    Charge(L, PathSize());
    const CBezierPath& path = B().path;
    const int32_t n = path.SegmentCount();
    if (n == 0) return PushNumbers(L, {0.0, 0.0, -1.0, -1.0});
    // Starts from a real point of the path; starting from 0 would pull the origin into the box.
    double x0 = path.SegmentX(0)->p0, y0 = path.SegmentY(0)->p0, x1 = x0, y1 = y0;
    for (int32_t i = 0; i < n; ++i) {
        const CBezier& bx = *path.SegmentX(i);
        const CBezier& by = *path.SegmentY(i);
        // All four control points count, so the box encloses the curve but may be larger: heights
        // 0, 10, 10, 0 give a region 10 high although the curve itself peaks at 7.5.
        for (double v : {bx.p0, bx.p1, bx.p2, bx.p3}) {
            x0 = std::min(x0, v);
            x1 = std::max(x1, v);
        }
        for (double v : {by.p0, by.p1, by.p2, by.p3}) {
            y0 = std::min(y0, v);
            y1 = std::max(y1, v);
        }
    }
    return PushNumbers(L, {x0, y0, x1 - x0, y1 - y0});
}
int BezierClear(lua_State*) {
    SCRIPT_BRUSH_OR_RETURN;
    B().path.Clear();
    return 0;
}

// What flattening the path gives: its points, charged as memory (they are held outside the
// interpreter while the fill runs) and as work, with the box they cover.
void ChargePathFill(lua_State* L, CBezierPath& path) {
    int64_t points = 1;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    for (int32_t i = 0; i < path.SegmentCount(); ++i) {
        // The sample counts have to match the flattening that follows, so Fill sets the sampling
        // before it calls this.
        points += path.SegmentSampleCount(i);
        const CBezier& bx = *path.SegmentX(i);
        const CBezier& by = *path.SegmentY(i);
        if (i == 0) {
            x0 = x1 = bx.p0;
            y0 = y1 = by.p0;
        }
        for (double v : {bx.p0, bx.p1, bx.p2, bx.p3}) {
            x0 = std::min(x0, v);
            x1 = std::max(x1, v);
        }
        for (double v : {by.p0, by.p1, by.p2, by.p3}) {
            y0 = std::min(y0, v);
            y1 = std::max(y1, v);
        }
    }
    // Comes before the vectors of the flattened path exist, so a script over its memory limit is
    // stopped before they are allocated.
    CLuaSandbox::ChargeMemory(L, size_t(points) * sizeof(CVector2<double>));
    Charge(L, PathSize() * 4 + points + FillCost(B(), x0 - 2.0, y0 - 2.0, x1 + 2.0, y1 + 2.0));
}

int Fill(lua_State* L) {
    SCRIPT_BRUSH_OR_RETURN;
    const TArgs a(L, 4);
    const uint32_t colour = ColourOf(a, 0);
    const uint8_t opacity = a.Byte(3);
    CMangaBrush& b = B();
    // Polygon and path can both be filled by one call, the polygon first and the path over it, in
    // the same colour and opacity.
    Charge(L, PolygonFillCost(b, b.polygon));
    if (!b.polygon.empty()) b.FillPolygon(b.polygon, colour, opacity);
    // The fill uses the polygon up: the next one starts empty, and its memory is released before
    // the path is flattened.
    std::vector<CVector2<double>>().swap(b.polygon);
    if (b.path.SegmentCount() > 0) {
        b.path.SetSampling(1);
        ChargePathFill(L, b.path);
        // A path with several parts goes to a single FillOutlines call with all its outlines
        // together, instead of one fill for each part.
        if (b.path.HasSubpaths()) {
            std::vector<std::vector<CVector2<double>>> outlines;
            b.path.ToPolylines(outlines);
            b.FillOutlines(outlines, colour, opacity);
        } else {
            std::vector<CVector2<double>> points;
            b.path.ToPolyline(points);
            b.FillPolygon(points, colour, opacity);
        }
    }
    // Also resets a path without segments, so a start point left by bs_bezier_begin does not carry
    // over into the next shape.
    b.path.Clear();
    return 0;
}

#undef SCRIPT_BRUSH_OR_RETURN

// These names are what scripts call, so renaming one breaks existing scripts. The table has no
// closing null entry, because its length is handed to Register.
const luaL_Reg kFunctions[] = {
    {"bs_param1", Param<0>},
    {"bs_param2", Param<1>},
    {"bs_param3", Param<2>},
    {"bs_param4", Param<3>},
    {"bs_param5", Param<4>},
    {"bs_param6", Param<5>},
    {"bs_param7", Param<6>},
    {"bs_param8", Param<7>},
    {"bs_param9", Param<8>},
    {"bs_param10", Param<9>},
    {"bs_debug", Debug},
    {"bs_canvas_width", CanvasWidth},
    {"bs_canvas_height", CanvasHeight},
    {"bs_canvas_dpi", CanvasDpi},
    {"bs_canvas_angle", CanvasAngle},
    {"bs_width", Width},
    {"bs_width_max", WidthMax},
    {"bs_width_min", WidthMin},
    {"bs_opaque", Opaque},
    {"bs_ms", Ms},
    {"bs_count", Count},
    {"bs_base", Base},
    {"bs_fore", Fore},
    {"bs_bg", Bg},
    {"bs_forebg", ForeBg},
    {"bs_dir", Dir},
    {"bs_normal", Normal},
    {"bs_distance", Distance},
    {"bs_grand", Grand},
    {"bs_atan", Atan},
    {"bs_rotate", Rotate},
    {"bs_pixel_get", PixelGet},
    {"bs_pixel_get_alpha", PixelGetAlpha},
    {"bs_pixel_set", PixelSet},
    {"bs_rect", Rect},
    {"bs_ellipse", Ellipse},
    {"bs_air", Air},
    {"bs_polygon", Polygon},
    {"bs_polygon_move", PolygonMove},
    {"bs_polygon_move_center", PolygonMoveCenter},
    {"bs_polygon_rotate", PolygonRotate},
    {"bs_polygon_mul", PolygonMul},
    {"bs_polygon_region", PolygonRegion},
    {"bs_polygon_clear", PolygonClear},
    {"bs_bezier_begin", BezierBegin},
    {"bs_bezier_m", BezierM},
    {"bs_bezier_l", BezierL},
    {"bs_bezier_c", BezierC},
    {"bs_bezier_v", BezierV},
    {"bs_bezier_y", BezierY},
    {"bs_bezier_move", BezierMove},
    {"bs_bezier_move_center", BezierMoveCenter},
    {"bs_bezier_rotate", BezierRotate},
    {"bs_bezier_mul", BezierMul},
    {"bs_bezier_region", BezierRegion},
    {"bs_bezier_clear", BezierClear},
    {"bs_fill", Fill},
};
static_assert(std::size(kFunctions) == 57);

}  // namespace

CMangaBrush* GetCurrentScriptBrush() { return gScriptBrush; }
void SetCurrentScriptBrush(CMangaBrush* brush) { gScriptBrush = brush; }
int32_t GetScriptStrokeCount() { return gScriptStrokes; }
// Adds as unsigned, because signed overflow is undefined: after 2147483647 the count goes on at
// -2147483648.
void CountScriptStroke() { gScriptStrokes = int32_t(uint32_t(gScriptStrokes) + 1u); }

int32_t RoundScriptInteger(double v) {
    if (std::isnan(v)) return 0;
    // Both ends are tested before the conversion, since casting a double outside the range to an
    // integer is undefined; the infinities are caught here too.
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(v));
}

double ClampScriptCoord(double v) {
    // Infinity becomes 0, not the limit, while a finite 2000000 becomes 1048576. This test also
    // keeps not-a-number away from clamp, which would hand it back unchanged.
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(v, -kScriptCoordLimit, kScriptCoordLimit);
}

bool RegisterBrushScriptFunctions(CLuaSandbox& sandbox) { return sandbox.Register(kFunctions, std::size(kFunctions)); }

}  // namespace tavu
