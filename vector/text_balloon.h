// The text and typography of a text object: face, styles, sizes, spacing, alignment, colours,
// edge and rotation, and its lines. The text object's raster is laid out from these settings by
// the two renderers: a 32-bit one with anti-aliasing, edge and rotation, and a 1-bit one for plain
// text. The field names are the attribute names the document files keep them under.
//
// Sizes and spacings come from dialogs, documents and scripts as they are; the renderers bound
// them. A size or spacing beyond 512 pixels is taken as 512 pixels (in either unit), a character
// size that is not above 0 or a number that is not finite is refused, and so is a text with more
// than kMaxLines lines or whose raster would be larger than kMaxRasterSide on a side or
// kMaxRasterPixels in all: a refused text is not laid out and nothing is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavu {

class CImage1;
class CImage32;
class CTextSurface;

class CTextBalloon {
public:
    // Largest size or spacing, in pixels, a text is laid out with.
    static constexpr double kMaxPixelSize = 512.0;
    // Most lines a text object is laid out with.
    static constexpr size_t kMaxLines = 1024;
    // Largest side of a text raster, turned or not (the largest canvas side).
    static constexpr int64_t kMaxRasterSide = 32760;
    // Largest number of pixels of a text raster (128 MiB at 32 bits), nearly an A4 page at 600 dpi.
    static constexpr int64_t kMaxRasterPixels = int64_t(1) << 25;

    // Face name, Shift-JIS; empty: the drawing surface's own font is used.
    std::string font;
    // Character set of the face, as the installed-font list reports it.
    int32_t charSet = 0;
    bool bold = false;  // weight 700 instead of 400
    bool italic = false;
    bool strike = false;
    bool under = false;
    // Vertical writing: the laid-out lines are turned a quarter turn clockwise, so the first line
    // becomes the rightmost column, read from the top.
    bool column = false;
    // cs, cm and lm are pixels; false: points, converted with the document's resolution.
    bool unitPixel = false;
    double cs = 10.0;  // character size
    double cm = 0.0;   // extra space between characters
    double lm = 0.0;   // extra space between lines
    // 0, 1, 2: lines start-aligned, centred, end-aligned (for vertical text: columns at the top,
    // the centre, the bottom).
    uint8_t align = 0;
    // 0xAARRGGBB. The text colour is what the 32-bit raster's glyphs are painted in; the back
    // colour is kept and copied, not drawn.
    uint32_t textColor = 0xff000000u;
    uint32_t backColor = 0xffffffffu;
    uint32_t edgeColor = 0xffffffffu;
    // Width in pixels of the edge (outline) around the glyphs; 0 (or less): no edge.
    int32_t edgePixel = 0;
    // Rotation of the finished text in radians, clockwise on screen.
    double rotRad = 0.0;
    // The text, one Shift-JIS string per line.
    std::vector<std::string> lines;

    CTextBalloon();
    ~CTextBalloon();
    CTextBalloon(const CTextBalloon& source) { Assign(source); }
    CTextBalloon& operator=(const CTextBalloon& source) {
        Assign(source);
        return *this;
    }

    // A null face counts as the empty face.
    void SetFont(const char* face, int charSetOfFace);
    void AddLine(const std::string& line) { lines.push_back(line); }
    // A copy of line index; the caller keeps the index within the lines.
    std::string GetLine(size_t index) const { return lines[index]; }
    // Copies every setting and the lines.
    void Assign(const CTextBalloon& source);

    // A size or spacing in pixels: unchanged with unitPixel, else value / 72 * dpi; either way
    // held within -512 to 512 pixels. A value that is not a number gives 0.
    double GetPixelSize(double value, int dpi) const;

    // The 32-bit raster: glyphs in textColor with the edge in edgeColor, anti-aliased when asked,
    // turned for vertical writing and by rotRad; transparent around them. False (out unchanged)
    // when the text is refused or a surface cannot be made.
    bool Render32(CImage32& out, int dpi, bool antialias) const;
    // The 1-bit raster of plain text: set bits are glyph pixels; turned for vertical writing, no
    // edge, rotation or colours. False (out unchanged) as for Render32.
    bool Render1(CImage1& out, int dpi) const;
    // What Render32 (colour) or Render1 holds at its most, found from the lines' measures before
    // anything is drawn: the surface the lines are drawn on, the coverage and pictures made of it
    // and the raster it answers, whose size goes to width and height. False when the text would be
    // refused.
    bool MeasureRaster(int dpi, bool colour, bool antialias, int64_t* width, int64_t* height, int64_t* bytes) const;
    // The same, measuring lines and drawing glyphs on the given surface (the others use the
    // platform's fonts).
    bool Render32(CImage32& out, int dpi, bool antialias, CTextSurface& surface) const;
    bool Render1(CImage1& out, int dpi, CTextSurface& surface) const;
};

// While one lives, the texts laid out on its thread share its pixels: a text whose raster would take
// more than are left is refused like a text too large, and nothing is allocated for it. A reader
// of files puts one around its objects, so that texts laid out from a file's settings together stay
// within what the file may take.
class CTextRasterBudget {
public:
    explicit CTextRasterBudget(int64_t pixels);
    ~CTextRasterBudget();
    CTextRasterBudget(const CTextRasterBudget&) = delete;
    CTextRasterBudget& operator=(const CTextRasterBudget&) = delete;

    int64_t Left() const { return left_; }
    // Takes the pixels of one raster from the innermost budget of this thread; false, taking
    // nothing, when fewer are left. True when no budget lives.
    static bool Take(int64_t pixels);

private:
    int64_t left_;
    CTextRasterBudget* outer_;
};

}  // namespace tavu
