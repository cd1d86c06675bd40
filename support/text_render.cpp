/*
 * Lays out Shift-JIS text one character at a time and keeps the device context's state balanced
 * around it. DrawText selects the font, then lets DrawChar measure and optionally draw each
 * character, while it moves x along and joins the cells into the bounds. ReleaseFont then undoes
 * the selection. SelectFont and ReleaseFont share the saved font and background mode, so they must
 * be called in pairs on the same context.
 */
#include "support/text_render.h"

#include "image/pixel_value.h"
#include "platform/gdi_device_context.h"
#include "platform/gdi_font.h"
#include "support/sjis_scan.h"

namespace tavu {

namespace {

constexpr int32_t kVariableRoman = 0x12;

// 0xAARRGGBB to the 0x00BBGGRR word the context takes.
uint32_t ColorRef(uint32_t argb) {
    // The swap works on the local copy: 0xFF102030 becomes 0xFF302010, and the mask then leaves
    // 0x302010.
    SwapRedBlue(argb);
    return argb & 0xFFFFFFu;
}

// Positions stay inside the 32-bit range whatever spacing a caller gives.
int32_t Clamped(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

}  // namespace

void CTextRender::Reset() {
    clip = nullptr;
    fontKind = 2;
    face = "MS UI Gothic";
    charSet = 128;
    bold = italic = underline = strikeOut = smooth = false;
    textColor = 0xFF000000u;
    backColor = 0xFFFFFFFFu;
    height = 10;
    letterSpacing = 0;
}

// A second call before ReleaseFont would overwrite the saved font with the renderer's own, and the
// context's original would be lost.
void CTextRender::SelectFont(platform::TDeviceContext* dc) {
    if (!dc) return;
    font_.reset();
    if (fontKind == 0) {
        font_ = platform::GetStockFont(platform::DEFAULT_GUI_FONT);
    } else if (fontKind == 1) {
        font_ = platform::GetStockFont(platform::SYSTEM_FONT);
    } else if (fontKind == 2 && !face.empty()) {
        platform::TLogFont log;
        log.height = height;
        log.weight = bold ? 700 : 400;
        log.italic = italic;
        log.underline = underline;
        log.strikeOut = strikeOut;
        log.charSet = charSet;
        log.quality = smooth ? 4 : 0;
        log.pitchAndFamily = kVariableRoman;
        log.faceName = face;
        font_ = platform::CreateFontIndirect(log);
    }
    if (font_) {
        previousFont_ = dc->SelectFont(font_);
        fontSelected_ = true;
    }
    previousBkTransparent_ = dc->BkTransparent();
    dc->SetBkTransparent(true);
    dc->SetTextColor(ColorRef(textColor));
    dc->SetBkColor(ColorRef(backColor));
}

void CTextRender::ReleaseFont(platform::TDeviceContext* dc) {
    if (!dc) return;
    // With no font selected there is none to put back, but the background mode was changed
    // regardless and is restored below.
    if (fontSelected_) {
        dc->SelectFont(previousFont_);
        previousFont_.reset();
        fontSelected_ = false;
    }
    font_.reset();
    dc->SetBkTransparent(previousBkTransparent_);
}

// With select set, the font stays selected on return, so the caller must call ReleaseFont. dc must
// not be null.
int32_t CTextRender::DrawChar(platform::TDeviceContext* dc, const char* p, int32_t x, int32_t y, bool select,
                              NRECT& cell, bool draw) {
    if (select) SelectFont(dc);
    const uint8_t first = uint8_t(p[0]);
    // Checking for the zero byte keeps a lone lead byte at the end from carrying the caller's
    // pointer past the terminator.
    const int32_t n = !IsSingleByteChar(first) && p[1] != 0 ? 2 : 1;
    const unsigned code = n == 2 ? unsigned(first) * 256 + uint8_t(p[1]) : first;
    int32_t width = dc->CharAdvance(code);
    // Integer division comes first: a height of 30 gives 20, and 14 gives 8.
    if (width <= 0) width = dc->TextExtent(p).y / 3 * 2;
    cell.Set(x, y, width, dc->GetTextMetrics().tmHeight);
    if (draw && (!clip || clip->ContainsRect(cell))) dc->TextOut(x, y, p, n);
    return n;
}

void CTextRender::DrawText(platform::TDeviceContext* dc, const std::string& text, int32_t x, int32_t y,
                           NRECT& bounds, bool draw) {
    bounds.Clear();
    if (!dc) return;
    SelectFont(dc);
    const char* p = text.c_str();
    if (*p == 0) bounds.Set(x, y, 1, dc->GetTextMetrics().tmHeight);
    while (*p != 0) {
        NRECT cell;
        const int32_t n = DrawChar(dc, p, x, y, false, cell, draw);
        const int32_t advance = Clamped(int64_t(cell.width) + letterSpacing);
        // Two 10-wide characters with spacing 2 give cells of 12 and bounds of 24. With -2 the
        // cells stay 10 wide but start 8 apart, so the bounds are 18 and the last glyph is not
        // cut.
        if (letterSpacing >= 0) cell.width = advance;
        bounds.Union(cell);
        x = Clamped(int64_t(x) + advance);
        p += n;
    }
    ReleaseFont(dc);
}

}  // namespace tavu
