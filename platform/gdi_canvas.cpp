/*
 * Holds pen, brush and font settings and copies them into a window's device context just before
 * each shape, line or text call. Prepare does that copying on top of Handle, which obtains the
 * context on first use and keeps it, so the pen position lasts from MoveTo to LineTo. Pixel access
 * and block copies go straight to Handle, as they use none of those settings. Without a context,
 * drawing does nothing and measuring gives 0.
 */
#include "platform/gdi_canvas.h"

#include "platform/gdi_font.h"

namespace platform {

TCanvas::TCanvas(HWND window) : window_(window) {}

TDeviceContext* TCanvas::Handle() {
    // A null result is not remembered, so the next call asks again.
    if (!dc_) dc_ = GetWindowDC(window_);
    return dc_.get();
}

TDeviceContext* TCanvas::Prepare() {
    TDeviceContext* dc = Handle();
    if (!dc) return nullptr;
    dc->SetPen(penColor_, penWidth_);
    dc->SetBrushColor(brushColor_);
    dc->SetTextColor(fontColor_);
    // The brush colour doubles as the text background, which TextOut fills behind its glyphs.
    dc->SetBkColor(brushColor_);
    if (font_) dc->SelectFont(font_);
    return dc;
}

void TCanvas::SetFont(const std::string& face, int pixelHeight, bool bold) {
    TLogFont log;
    log.faceName = face;
    // A negative height asks for the em height rather than the cell height, so 16 pixels is passed
    // as -16.
    log.height = -pixelHeight;
    log.weight = bold ? 700 : 400;
    font_ = CreateFontIndirect(log);
}

void TCanvas::FillRect(const TRect& r) {
    if (TDeviceContext* dc = Prepare()) dc->FillRect(r, brushColor_);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (TDeviceContext* dc = Prepare()) dc->Rectangle(left, top, right, bottom);
}

void TCanvas::MoveTo(int x, int y) {
    if (TDeviceContext* dc = Prepare()) dc->MoveTo(x, y);
}

void TCanvas::LineTo(int x, int y) {
    if (TDeviceContext* dc = Prepare()) dc->LineTo(x, y);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (TDeviceContext* dc = Prepare()) {
        dc->SetBkTransparent(false);
        dc->TextOut(x, y, text);
    }
}

int TCanvas::TextWidth(const std::string& text) {
    TDeviceContext* dc = Prepare();
    return dc ? dc->TextExtent(text).x : 0;
}

int TCanvas::TextHeight(const std::string& text) {
    TDeviceContext* dc = Prepare();
    return dc ? dc->TextExtent(text).y : 0;
}

uint32_t TCanvas::Pixel(int x, int y) {
    TDeviceContext* dc = Handle();
    return dc ? dc->GetPixel(x, y) : 0xFFFFFFFFu;
}

void TCanvas::SetPixel(int x, int y, uint32_t c) {
    if (TDeviceContext* dc = Handle()) dc->SetPixel(x, y, c);
}

void TCanvas::Draw(int x, int y, const uint32_t* pixels, int w, int h, int strideWords) {
    if (TDeviceContext* dc = Handle()) dc->DrawPixels(x, y, pixels, w, h, strideWords);
}

}  // namespace platform
