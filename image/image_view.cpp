#include "image/image_view.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi_device_context.h"

namespace tavu {

namespace {
constexpr double kImageViewBytesPerPixel = 4.0;
}

CImageView::CImageView() : CImageView(8, 8) {}

CImageView::CImageView(int32_t w, int32_t h) : CImage32(TNoStorage{}) {
    CImageView::Resize(w, h);
}

CImageView::~CImageView() {
    CImageView::Free();
}

void CImageView::Free() {
    if (!pixels) return;
    memoryDC_.reset();
    FreeBlock(pixels);
    pixels = nullptr;
}

bool CImageView::Resize(int32_t w, int32_t h) {
    if (pixels && w == width && h == height) return true;
    Free();
    pixels = static_cast<uint32_t*>(AllocateBlock(std::max(w, 1), std::max(h, 1), kImageViewBytesPerPixel));
    if (!pixels) return false;
    // Written whole at once: a view's picture is drawn into sooner or later (the margin picture at
    // the first scroll, the cursor's at the first overlay), and its pages then came unweighed, past
    // the memory kept back for a failed command when the window is large. Taken now, they are
    // counted from the moment the block was let in.
    std::memset(pixels, 0, size_t(BlockBytes()));
    memoryDC_ = platform::CreateMemoryDC(pixels, width, height, width);
    return true;
}

void CImageView::BltToDC(platform::TDeviceContext* target, int32_t x, int32_t y) const {
    BltRectToDC(target, x, y, 0, 0, width, height);
}

void CImageView::BltRectToDC(platform::TDeviceContext* target, int32_t x, int32_t y, int32_t sx, int32_t sy,
                             int32_t w, int32_t h) const {
    if (!target || !memoryDC_) return;
    target->BitBlt(x, y, w, h, *memoryDC_, sx, sy);
}

void CImageView::DrawRectToWindow(platform::HWND window, int32_t x, int32_t y, int32_t sx, int32_t sy,
                                  int32_t w, int32_t h) const {
    if (auto dc = platform::GetWindowDC(window)) BltRectToDC(dc.get(), x, y, sx, sy, w, h);
}

bool CImage32::CopyFromDC(platform::TDeviceContext* source, int32_t w, int32_t h) {
    // A failed size is reported rather than answered as a copy that never happened.
    if (!Resize(w, h)) return false;
    CImageView view(width, height);
    if (source && view.MemoryDC()) view.MemoryDC()->BitBlt(0, 0, width, height, *source, 0, 0);
    CopyFrom(0, 0, view);
    PixelOp(1, 0xFF000000u);
    return true;
}

}  // namespace tavu
