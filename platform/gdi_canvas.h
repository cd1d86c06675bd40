// The canvas of a form, paint box or image control: a device context with a pen, a brush and a font,
// in the platform's colour words (0x00BBGGRR).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms_types.h"
#include "platform/gdi_device_context.h"

namespace platform {

constexpr uint32_t clBlack = 0x000000;
constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clRed = 0x0000FF;
constexpr uint32_t clBtnFace = 0xF0F0F0;

class TCanvas {
public:
    explicit TCanvas(HWND window);
    // The device context (null when the window has no picture).
    TDeviceContext* Handle();

    void SetPenColor(uint32_t c) { penColor_ = c; }
    void SetPenWidth(int w) { penWidth_ = w; }
    void SetBrushColor(uint32_t c) { brushColor_ = c; }
    void SetFontColor(uint32_t c) { fontColor_ = c; }
    // Face (Shift-JIS) and em height in pixels.
    void SetFont(const std::string& face, int pixelHeight, bool bold = false);

    void FillRect(const TRect& r);
    void Rectangle(int left, int top, int right, int bottom);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    uint32_t Pixel(int x, int y);
    void SetPixel(int x, int y, uint32_t c);
    // Draws 0xAARRGGBB pixels (alpha ignored) at (x, y).
    void Draw(int x, int y, const uint32_t* pixels, int w, int h, int strideWords);

private:
    TDeviceContext* Prepare();
    HWND window_;
    std::unique_ptr<TDeviceContext> dc_;
    std::shared_ptr<TGdiFont> font_;
    uint32_t penColor_ = clBlack;
    int penWidth_ = 1;
    uint32_t brushColor_ = clWhite;
    uint32_t fontColor_ = clBlack;
};

}  // namespace platform
