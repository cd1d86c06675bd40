// Test helpers for vertical writing: the coverage of drawn glyphs, turned and compared, and the cells
// a line's characters take. Header-only, for the vector tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "image/image32.h"
#include "platform/gdi_device_context.h"
#include "support/text_render.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/text_balloon.h"

namespace tavu::testtools {

// Coverage (0 to 255) of a picture or a part of it.
struct Plane {
    int w = 0, h = 0;
    std::vector<int> a;
    int At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[size_t(y * w + x)]; }
};

inline Plane AlphaOf(const CImage32& image, const NRECT& box) {
    Plane p;
    p.w = box.width;
    p.h = box.height;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.a.push_back(int(image.GetPixel(box.x + x, box.y + y) >> 24));
    return p;
}

inline Plane TurnedClockwise(const Plane& p) {
    Plane t;
    t.w = p.h;
    t.h = p.w;
    t.a.resize(p.a.size());
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) t.a[size_t(y * t.w + x)] = p.At(y, p.h - 1 - x);
    return t;
}

// Left for right.
inline Plane Mirrored(const Plane& p) {
    Plane m = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) m.a[size_t(y * p.w + x)] = p.At(p.w - 1 - x, y);
    return m;
}

// The box of the pixels of an area with more than a quarter coverage.
inline NRECT InkBox(const CImage32& image, const NRECT& area) {
    NRECT box;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            if ((image.GetPixel(x, y) >> 24) > 64) box.Union(NRECT(x, y, 1, 1));
    return box;
}

// The same cut from a plane.
inline Plane Inked(const Plane& p) {
    int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            if (p.At(x, y) <= 64) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    Plane c;
    if (x1 < 0) return c;
    c.w = x1 - x0 + 1;
    c.h = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) c.a.push_back(p.At(x, y));
    return c;
}

// How much two glyph pictures differ, 0 (alike) to 1 (nothing in common): the summed difference of
// their coverage over their summed coverage, at the best offset of up to two pixels.
inline double Mismatch(const Plane& a, const Plane& b) {
    double best = 1;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            double diff = 0, sum = 0;
            for (int y = -2; y < std::max(a.h, b.h) + 2; ++y) {
                for (int x = -2; x < std::max(a.w, b.w) + 2; ++x) {
                    const int p = a.At(x, y), q = b.At(x + dx, y + dy);
                    diff += std::abs(p - q);
                    sum += p + q;
                }
            }
            if (sum > 0) best = std::min(best, diff / sum);
        }
    }
    return best;
}

// A text balloon of the face at a size in pixels, black, one line per entry (UTF-8).
inline CTextBalloon Balloon(const std::string& face, const std::vector<std::string>& utf8Lines, bool column,
                            int size) {
    CTextBalloon t;
    t.SetFont(face.c_str(), 128);
    t.unitPixel = true;
    t.cs = size;
    t.column = column;
    t.textColor = 0xff000000u;
    for (const std::string& line : utf8Lines) t.AddLine(Utf8ToSjis(line));
    return t;
}

// Each character of a Shift-JIS line with its advance in the face.
inline std::vector<std::pair<std::string, int>> Cells(const std::string& face, const std::string& sjis, int size) {
    CTextRender render;
    render.SetFace(face, 128);
    render.SetHeight(size);
    render.SetAntialias(true);
    uint32_t pixel = 0;
    auto dc = platform::CreateMemoryDC(&pixel, 1, 1, 1);
    render.SelectFont(dc.get());
    std::vector<std::pair<std::string, int>> cells;
    for (const char* p = sjis.c_str(); *p != 0;) {
        NRECT cell;
        const int32_t n = render.DrawChar(dc.get(), p, 0, 0, false, cell, false);
        cells.push_back({std::string(p, size_t(n)), cell.width});
        p += n;
    }
    render.ReleaseFont(dc.get());
    return cells;
}

}  // namespace tavu::testtools
