// A 32-bit image whose pixel block is a top-down 32-bit DIB section with its own memory device
// context: everything the plain image offers works on it unchanged (same layout, rows top to
// bottom), and the finished picture goes to a window or any device context with one blit. Tool
// windows, dialogs, owner-drawn views and the canvas view paint through one of these.
#pragma once

#include <cstdint>
#include <memory>

#include "image/image32.h"
#include "platform/forms_types.h"

namespace platform {
class TDeviceContext;
}

namespace tavu {

class CImageView : public CImage32 {
public:
    // 8 x 8.
    CImageView();
    // The result of the first Resize is not examined: a view that could not get its section has no
    // pixels and a 0 x 0 size.
    CImageView(int32_t w, int32_t h);
    ~CImageView() override;
    CImageView(const CImageView&) = delete;
    CImageView& operator=(const CImageView&) = delete;

    // Releases the section and its device context.
    void Free() override;
    // The same size keeps the section and the pixels; otherwise a new section of at least 1 x 1
    // (its pixels undefined). False, with no pixels and a 0 x 0 size, when it cannot be made.
    bool Resize(int32_t w, int32_t h) override;

    // The memory device context the section is selected into; null while there are no pixels.
    platform::TDeviceContext* MemoryDC() const { return memoryDC_.get(); }

    // Copies the whole picture (or the w x h area at sx, sy) to (x, y) of the target, colour only.
    void BltToDC(platform::TDeviceContext* target, int32_t x, int32_t y) const;
    void BltRectToDC(platform::TDeviceContext* target, int32_t x, int32_t y, int32_t sx, int32_t sy,
                     int32_t w, int32_t h) const;
    // The same into a window's picture, through a device context taken and released for the call.
    void DrawRectToWindow(platform::HWND window, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                          int32_t h) const;
    void DrawToWindow(platform::HWND window) const { DrawRectToWindow(window, 0, 0, 0, 0, width, height); }
    void DrawToWindowAt(platform::HWND window, int32_t x, int32_t y) const {
        DrawRectToWindow(window, x, y, 0, 0, width, height);
    }

private:
    std::unique_ptr<platform::TDeviceContext> memoryDC_;
};

}  // namespace tavu
