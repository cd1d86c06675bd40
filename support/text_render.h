// Draws a Shift-JIS string into a device context one character at a time, each at a position the
// renderer computes itself, so that an extra spacing between characters (which the system's own text
// output does not offer) can be added, and answers the rectangle the text covers. It also measures
// without drawing. The font exists only inside each DrawText call: no font is held between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "image/rect.h"

namespace platform {
class TDeviceContext;
class TGdiFont;
}  // namespace platform

namespace tavu {

class CTextRender {
public:
    // When set, only characters whose cell lies wholly inside it are drawn (measuring is unaffected).
    const NRECT* clip = nullptr;
    // 0: the stock user-interface font, 1: the stock system font, 2: a font built from the fields below.
    uint8_t fontKind = 2;
    std::string face;  // Shift-JIS
    int32_t charSet = 128;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // Anti-aliased glyphs instead of the default quality.
    bool smooth = false;
    // 0xAARRGGBB, alpha ignored. Text goes onto a transparent background: the back colour is only set.
    uint32_t textColor = 0xFF000000u;
    uint32_t backColor = 0xFFFFFFFFu;
    // Cell height of the font in pixels (the line height).
    int32_t height = 10;
    // Added after each character; may be negative.
    int32_t letterSpacing = 0;

    CTextRender() { Reset(); }

    // Every field to its default: "MS UI Gothic", character set 128, height 10, no styles, letter
    // spacing 0, black text on white, no clip.
    void Reset();
    void SetFace(const std::string& faceName, int32_t characterSet) {
        face = faceName;
        charSet = characterSet;
    }
    void SetBold(bool v) { bold = v; }
    void SetItalic(bool v) { italic = v; }
    void SetUnderline(bool v) { underline = v; }
    void SetStrikeOut(bool v) { strikeOut = v; }
    void SetSmooth(bool v) { smooth = v; }
    // The text layout's name for SetSmooth.
    void SetAntialias(bool v) { SetSmooth(v); }
    void SetColors(uint32_t text, uint32_t back) {
        textColor = text;
        backColor = back;
    }
    void SetHeight(int32_t h) { height = h; }
    void SetLetterSpacing(int32_t spacing) { letterSpacing = spacing; }

    // Creates and selects the font (none for kind 2 with an empty face: the context's own is used),
    // makes the background transparent and sets the colours.
    void SelectFont(platform::TDeviceContext* dc);
    // Puts back the context's previous font and background mode and lets the font go.
    void ReleaseFont(platform::TDeviceContext* dc);

    // Measures (and, with draw, draws at x, y) the character at p, a zero-terminated Shift-JIS text:
    // two bytes after a lead byte when a second byte follows, else one. cell becomes (x, y, advance,
    // line height); a glyph whose advance the font cannot give counts two thirds of the height of the
    // rest of the text. Answers the character's length in bytes.
    int32_t DrawChar(platform::TDeviceContext* dc, const char* p, int32_t x, int32_t y, bool select,
                     NRECT& cell, bool draw);
    // Measures (and with draw draws) the text up to its first zero byte from (x, y): each character
    // advances by its width plus the letter spacing, and bounds becomes the union of the cells (a cell
    // as wide as its advance, or as its glyph when the spacing is negative). An empty text gives
    // (x, y, 1, line height).
    void DrawText(platform::TDeviceContext* dc, const std::string& text, int32_t x, int32_t y, NRECT& bounds,
                  bool draw);

private:
    std::shared_ptr<platform::TGdiFont> font_;
    std::shared_ptr<platform::TGdiFont> previousFont_;
    bool fontSelected_ = false;
    bool previousBkTransparent_ = false;
};

}  // namespace tavu
