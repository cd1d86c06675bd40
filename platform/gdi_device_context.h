// Device contexts: a target picture (a window's retained surface, a paint box's rectangle of its
// parent, an image control's picture, or a memory DIB over our own 0xAARRGGBB pixel block), an origin,
// a clip, and the current pen, font and text colour. Drawing into a window lands in its retained
// picture and is shown at the next repaint, so windows may be drawn on from mouse handlers and timers.
// Colours are 0x00BBGGRR words, as the window system takes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms_types.h"
#include "platform/gdi_font.h"

namespace platform {

class TMonoDibSection;

enum TPenStyle : uint8_t { psSolid = 0, psDash = 1, psDot = 2, psNull = 5 };

class TDeviceContext {
public:
    virtual ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // Size of the drawable area.
    int Width() const;
    int Height() const;
    bool Valid() const;

    // Pen: colour, width, style; answers the previous colour.
    void SetPen(uint32_t colorref, int width = 1, TPenStyle style = psSolid);
    uint32_t PenColor() const { return penColor_; }
    void SetBrushColor(uint32_t colorref) { brushColor_ = colorref; }
    uint32_t TextColor() const { return textColor_; }
    uint32_t SetTextColor(uint32_t colorref);
    uint32_t SetBkColor(uint32_t colorref);
    // true: text leaves the background as it is (TRANSPARENT); false: fills it with the back colour.
    void SetBkTransparent(bool transparent) { bkTransparent_ = transparent; }
    bool BkTransparent() const { return bkTransparent_; }
    // Selects a font (null selects the default font); answers the previous one.
    std::shared_ptr<TGdiFont> SelectFont(std::shared_ptr<TGdiFont> font);
    const std::shared_ptr<TGdiFont>& Font() const { return font_; }

    // Lines: LineTo draws from the current position to (x, y) without the end pixel.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    void Polyline(const TPoint* points, int count);
    // The full ellipse in the box (the Arc form with start = end).
    void Ellipse(int left, int top, int right, int bottom, bool fill = false);
    void Rectangle(int left, int top, int right, int bottom);
    void FillRect(const TRect& r, uint32_t colorref);
    void SetPixel(int x, int y, uint32_t colorref);
    // 0x00BBGGRR of a pixel, or 0xFFFFFFFF outside.
    uint32_t GetPixel(int x, int y) const;

    // Copies w x h pixels from (sx, sy) of src to (x, y) here, colour only: a window or printer ignores
    // the alpha byte, so it is forced opaque there; between memory DIBs all four bytes are copied.
    bool BitBlt(int x, int y, int w, int h, const TDeviceContext& src, int sx, int sy);
    // Copies 0xAARRGGBB pixels (rows of stride words) to (x, y), with the same alpha rule.
    void DrawPixels(int x, int y, const uint32_t* pixels, int w, int h, int strideWords);

    // Text at (x, y) = the top-left of its cell, Shift-JIS bytes.
    void TextOut(int x, int y, const std::string& text) { TextOut(x, y, text.data(), int(text.size())); }
    virtual void TextOut(int x, int y, const char* text, int length);
    // Width and height of a text in the selected font.
    virtual TPoint TextExtent(const std::string& text) const;
    // Advance of one character (a byte 0..255, or lead byte * 256 + trail byte): the whole width its
    // glyph takes, 0 when the font cannot say.
    virtual int CharAdvance(unsigned code) const;
    // Measures of the selected font (the default font when none is selected).
    virtual TTextMetric GetTextMetrics() const;

    // Platform side.
    struct Impl;
    explicit TDeviceContext(std::unique_ptr<Impl> impl);
    Impl& impl() const { return *impl_; }

protected:
    // A context with nothing to draw into, for contexts that measure and draw text their own way
    // (tests give the text renderer fixed metrics through one).
    TDeviceContext();

private:
    void Touched(int x, int y, int w, int h) const;
    std::unique_ptr<Impl> impl_;
    uint32_t penColor_ = 0;
    int penWidth_ = 1;
    TPenStyle penStyle_ = psSolid;
    uint32_t brushColor_ = 0xFFFFFF;
    uint32_t textColor_ = 0;
    uint32_t bkColor_ = 0xFFFFFF;
    bool bkTransparent_ = false;
    TPoint penPos_;
    std::shared_ptr<TGdiFont> font_;
};

// A DC on a window (a form, panel, tab sheet, paint box or image control); null for other controls.
std::unique_ptr<TDeviceContext> GetWindowDC(HWND window);
// True once the application is set up: before then fonts cannot be measured or drawn, and a text
// that needs a DC is left undrawn.
bool CanDrawText();
// A memory DC over a 32-bit top-down DIB: our own block of width x height 0xAARRGGBB words, rows of
// strideWords words. The block must outlive the DC.
std::unique_ptr<TDeviceContext> CreateMemoryDC(uint32_t* pixels, int width, int height, int strideWords);

// Reads a rectangle of a window's retained picture (0xFFRRGGBB words), for CopyFromDC and tests.
bool ReadWindowPixels(HWND window, int x, int y, int w, int h, uint32_t* out);

}  // namespace platform
