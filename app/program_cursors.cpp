/*
 * Draws the program's mouse pointers in memory with a few strokes each and hands them to the
 * platform. RegisterProgramCursors walks the table, and for each entry Draw picks strokes by the
 * entry's name, first the tool's shape and then a mark for its variant. The strokes of CPicture
 * end in single pixels on a 32 by 32 grid, most of them through Ink, which adds the rim. Names are
 * therefore working data: renaming an entry can change its picture and hot spot.
 */
#include "app/program_cursors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input_cursors.h"

namespace tavu {

namespace {

// Ids 7 and 59 are left out, so an id is no index into this table. Draw tests the names by whole
// word, by part and by ending.
const TCursorName kCursors[] = {
    {5, "BRUSH"},          {6, "ERASER"},           {8, "SELECT"},           {9, "SELECTPLUS"},
    {10, "SELECTMINUS"},   {11, "BUCKET"},          {12, "SELECTWAND"},      {13, "SELECTWANDPLUS"},
    {14, "SELECTWANDMINUS"}, {15, "ZOOMIN"},        {16, "ZOOMOUT"},         {17, "SPOIT"},
    {18, "RULER"},         {19, "STAMP"},           {20, "STAMPGET"},        {21, "SELECTRANGE"},
    {22, "SELECTRANGEPLUS"}, {23, "SELECTRANGEMINUS"}, {24, "BRUSHDIS"},     {25, "SELECTMOVE"},
    {26, "BRUSHRULER"},    {27, "GRADATION"},       {28, "BRUSHV"},          {29, "MYCROSS"},
    {30, "BRUSHSTR"},      {31, "MOVESELECT"},      {32, "MOVESELECTCOPY"},  {33, "LAYERACTIVE"},
    {34, "SELECTROPE"},    {35, "SELECTROPEPLUS"},  {36, "SELECTROPEMINUS"}, {37, "SELECTPOLYGON"},
    {38, "SELECTPOLYGONPLUS"}, {39, "SELECTPOLYGONMINUS"}, {40, "SELECTELLIPSE"}, {41, "SELECTELLIPSEPLUS"},
    {42, "SELECTELLIPSEMINUS"}, {43, "PATH"},       {44, "PATHMOVE"},        {45, "PATHPLUS"},
    {46, "PATHMINUS"},     {47, "PATHWIDTH"},       {48, "PATH2"},           {49, "PATHMOVE2"},
    {50, "PATHPLUS2"},     {51, "PATHMINUS2"},      {52, "MOVE"},            {53, "ROT"},
    {54, "PATHLR"},        {55, "PATHUD"},          {56, "STAMPTEX"},        {57, "HANDMOVE"},
    {58, "HANDROT"},       {60, "CLIP_ENABLE"},     {61, "CLIP_DISABLE"},    {62, "MASK_ENABLE"},
    {63, "MASK_DISABLE"},  {64, "LAYERLINK_ENABLE"}, {65, "LAYERLINK_DISABLE"}, {66, "MOVELINK"},
};

constexpr int kSize = 32;
// Both colours have a full top byte and so differ from 0, the value of a pixel not painted yet.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class CPicture {
public:
    // Row by row, pixel (x, y) at y * kSize + x. Ink takes 0 to mean free, so the buffer must
    // start out zeroed.
    std::vector<uint32_t> px = std::vector<uint32_t>(kSize * kSize, 0);

    // Points off the grid are dropped, so a stroke may run over the edge. Unlike Ink it adds no
    // rim and overwrites what is there.
    void Dot(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) px[size_t(y * kSize + x)] = c;
    }
    // A black pixel with a white rim, so the shape shows on dark and light pages alike.
    void Ink(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // White goes only onto free pixels. Without that test, the rim of each point would
                // wipe out the black of its neighbour drawn just before.
                if (Inside(x + dx, y + dy) && px[size_t((y + dy) * kSize + x + dx)] == 0) Dot(x + dx, y + dy, kWhite);
            }
        }
        Dot(x, y, kBlack);
    }
    void Line(int x0, int y0, int x1, int y1) {
        // One step per pixel of the longer axis, both ends included. From (20, 28) to (30, 20) n
        // is 10, and step 3 gives x 23 and y 28 - 24 / 10 = 26. When both ends are the same point
        // n is 0, and the tests below avoid dividing by it.
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) {
            Ink(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0));
        }
    }
    void Circle(int cx, int cy, int r) {
        // With 64 points the ring stays closed at the sizes used here: at radius 9 they lie about
        // 0.9 pixel apart. Beyond radius 10 the spacing passes one pixel and gaps can appear.
        for (int a = 0; a < 64; ++a) {
            const double t = a * 6.283185307179586 / 64;
            Ink(cx + int(std::lround(r * std::cos(t))), cy + int(std::lround(r * std::sin(t))));
        }
    }
    void Box(int x0, int y0, int x1, int y1) {
        Line(x0, y0, x1, y0);
        Line(x1, y0, x1, y1);
        Line(x1, y1, x0, y1);
        Line(x0, y1, x0, y0);
    }
    void Cross(int cx, int cy, int r) {
        // The arms stop two pixels short of the centre. Their rims fill the ring around it, and
        // the centre pixel itself stays unpainted, so the page shows through at the point aimed
        // at.
        Line(cx - r, cy, cx - 2, cy);
        Line(cx + 2, cy, cx + r, cy);
        Line(cx, cy - r, cx, cy - 2);
        Line(cx, cy + 2, cx, cy + r);
    }
    void Arrows(int cx, int cy, int r) {
        Line(cx - r, cy, cx + r, cy);
        Line(cx, cy - r, cx, cy + r);
        // Two short strokes at each tip make the heads: with centre 15 and radius 10, the right
        // tip (25, 15) gets strokes to (22, 12) and (22, 18).
        for (int s : {-1, 1}) {
            Line(cx + s * r, cy, cx + s * (r - 3), cy - 3);
            Line(cx + s * r, cy, cx + s * (r - 3), cy + 3);
            Line(cx, cy + s * r, cx - 3, cy + s * (r - 3));
            Line(cx, cy + s * r, cx + 3, cy + s * (r - 3));
        }
    }

private:
    static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kSize && y < kSize; }
};

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    // The size test must come first, since the unsigned subtraction would wrap round for a name
    // shorter than the tail.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool Has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The picture of one cursor and its hot spot.
CPicture Draw(const std::string& name, int* hotX, int* hotY) {
    CPicture p;
    *hotX = 15;
    *hotY = 15;
    // The order of the branches matters: names such as PATHLR, PATHUD and PATHMOVE are matched
    // whole before the general test for PATH, which would otherwise take them. Shapes built around
    // (15, 15) keep the hot spot set above; the others move it to their own lens centre or tip.
    if (name == "BRUSH" || name == "BRUSHV" || name == "BRUSHSTR" || name == "BRUSHRULER") {
        p.Circle(15, 15, 3);
        // Dot rather than Ink, because a rim here would fill the clear pixels between the centre
        // and the ring.
        p.Dot(15, 15, kBlack);
        if (name == "BRUSHRULER") p.Line(20, 26, 30, 26);
        if (name == "BRUSHSTR") p.Line(20, 28, 30, 20);
    } else if (name == "BRUSHDIS") {
        p.Circle(15, 15, 6);
        p.Line(11, 19, 19, 11);
    } else if (name == "ERASER") {
        p.Box(11, 11, 19, 19);
    } else if (Has(name, "ZOOM")) {
        *hotX = 12;
        *hotY = 12;
        p.Circle(12, 12, 8);
        p.Line(18, 18, 26, 26);
        // Both magnifiers share this bar as a minus; ZOOMIN adds the upright that turns it into a
        // plus.
        p.Line(8, 12, 16, 12);
        if (name == "ZOOMIN") p.Line(12, 8, 12, 16);
    } else if (name == "SPOIT") {
        *hotX = 4;
        *hotY = 27;
        p.Line(4, 27, 20, 11);
        p.Box(19, 5, 26, 12);
    } else if (name == "HANDMOVE" || name == "MOVE" || name == "SELECTMOVE" || name == "MOVESELECT" ||
               name == "MOVESELECTCOPY" || name == "MOVELINK" || name == "PATHMOVE" || name == "PATHMOVE2") {
        p.Arrows(15, 15, 10);
    } else if (name == "ROT" || name == "HANDROT") {
        p.Circle(15, 15, 9);
        p.Line(24, 15, 21, 11);
        p.Line(24, 15, 27, 11);
    } else if (name == "PATHLR") {
        p.Line(5, 15, 25, 15);
        p.Line(5, 15, 9, 11);
        p.Line(25, 15, 21, 11);
    } else if (name == "PATHUD") {
        p.Line(15, 5, 15, 25);
        p.Line(15, 5, 11, 9);
        p.Line(15, 25, 11, 21);
    } else if (Has(name, "PATH")) {
        *hotX = 2;
        *hotY = 2;
        p.Line(2, 2, 2, 18);
        p.Line(2, 2, 13, 13);
        p.Line(2, 18, 7, 13);
        p.Line(7, 13, 13, 13);
        if (name == "PATHWIDTH") p.Line(16, 22, 28, 22);
        if (EndsWith(name, "2")) p.Box(16, 16, 22, 22);
    } else if (Has(name, "BUCKET")) {
        p.Cross(15, 15, 8);
        p.Box(20, 20, 28, 28);
    } else {
        // Every remaining name gets the cross, and the separate tests below add a sign at its
        // side. A name that matches none of them, such as SELECT or MYCROSS, keeps the plain
        // cross.
        p.Cross(15, 15, 9);
        if (Has(name, "WAND")) p.Line(20, 12, 28, 4);
        if (Has(name, "ELLIPSE")) p.Circle(24, 24, 4);
        if (Has(name, "POLYGON")) {
            p.Line(19, 28, 23, 19);
            p.Line(23, 19, 29, 26);
            p.Line(29, 26, 19, 28);
        }
        if (Has(name, "ROPE")) p.Circle(24, 24, 3);
        if (Has(name, "RANGE")) p.Box(20, 20, 27, 27);
        if (name == "RULER") p.Line(18, 26, 30, 26);
        if (name == "GRADATION") p.Box(18, 18, 30, 24);
        if (Has(name, "STAMP")) p.Box(19, 19, 27, 27);
        if (name == "LAYERACTIVE") p.Box(18, 18, 28, 28);
    }
    // Variants: add, subtract, enabled, disabled.
    if (EndsWith(name, "PLUS") || EndsWith(name, "PLUS2") || name == "MOVESELECTCOPY") {
        // The marks sit at the top right and come last, so their black lies over the tool's shape.
        // PLUS2 and MINUS2 need tests of their own because the digit hides the ending.
        p.Line(24, 4, 24, 10);
        p.Line(21, 7, 27, 7);
    } else if (EndsWith(name, "MINUS") || EndsWith(name, "MINUS2")) {
        p.Line(21, 7, 27, 7);
    } else if (EndsWith(name, "_ENABLE")) {
        p.Line(21, 7, 23, 10);
        p.Line(23, 10, 28, 3);
    } else if (EndsWith(name, "_DISABLE")) {
        p.Line(21, 4, 27, 10);
        p.Line(27, 4, 21, 10);
    }
    return p;
}

}  // namespace

const TCursorName* ProgramCursorNames(int* count) {
    // The count may be null when the caller wants only the table, which is static and must not be
    // freed.
    if (count) *count = int(sizeof kCursors / sizeof kCursors[0]);
    return kCursors;
}

int RegisterProgramCursors() {
    int registered = 0;
    for (const TCursorName& c : kCursors) {
        int hx = 0, hy = 0;
        const CPicture p = Draw(c.name, &hx, &hy);
        // The picture lives for one turn of the loop, so the pixel pointer is good only during
        // this call. A cursor that is refused is left out of the count and the rest still follow.
        if (platform::RegisterCursor(c.id, p.px.data(), kSize, kSize, hx, hy)) ++registered;
    }
    return registered;
}

}  // namespace tavu
