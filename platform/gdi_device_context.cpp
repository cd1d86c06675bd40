/*
 * Draws lines, shapes, text and pixel blocks into QImages and tells the owning widget which part
 * changed. The factories at the end choose a kind of target and fill in its image or widget,
 * origin and clip. A drawing call then fetches the image, adds the origin to the caller's
 * coordinates, stays within ClipRect and finishes with Notify. Shapes and text write through
 * PaintTarget, while BitBlt and GetPixel use Target, which keeps the alpha byte as stored.
 * Measuring text needs only a font, so it also works in a context without an image.
 */
#include "platform/gdi_device_context.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/forms_image.h"
#include "platform/forms_paint_box.h"
#include "platform/qt_device_context.h"
#include "platform/qt_font.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

namespace detail {
QImage* PictureOf(TImage* image);
}

namespace {

QColor FromColorRef(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// Swaps red and blue and sets the alpha byte: 0x0000FF (red) becomes 0xFFFF0000.
uint32_t ToArgb(uint32_t c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

// ---- Impl ----

QImage* TDeviceContext::Impl::Target() {
    switch (kind) {
        case Kind::Memory:
            // A memory context without a pixel block (or one made for measuring only) draws nothing.
            return memory.isNull() ? nullptr : &memory;
        case Kind::Surface: {
            // The cast gives null for a missing widget as well as for one of another class, so
            // both cases end as "no target".
            auto* s = dynamic_cast<detail::SurfaceWidget*>(widget.data());
            return s ? &s->Surface() : nullptr;
        }
        case Kind::Picture:
        case Kind::Mono:
            return image;
    }
    return nullptr;
}

// Gives the image that shapes and text are painted on. For memory and picture targets this is an
// RGB32 view over the same pixels as Target, so painting leaves them opaque. A memory context that
// has only its plain image set, as in DrawPixels, can be copied from but not painted on.
QImage* TDeviceContext::Impl::PaintTarget() {
    if (kind == Kind::Memory) return memoryPaint.isNull() ? nullptr : &memoryPaint;
    // The view is rebuilt on each call because it holds a raw pointer to the picture's pixels,
    // which would go stale if the picture were replaced or resized.
    if (kind == Kind::Picture && image) {
        // Paint opaque colours straight into the picture's pixels.
        memoryPaint = QImage(image->bits(), image->width(), image->height(), image->bytesPerLine(),
                             QImage::Format_RGB32);
        return &memoryPaint;
    }
    return Target();
}

// Works in image coordinates, with the origin already added. Code that writes through scanLine has
// no other bounds check, so it must test or intersect with this rectangle first.
QRect TDeviceContext::Impl::ClipRect() {
    QImage* t = Target();
    if (!t) return QRect();
    QRect r(0, 0, t->width(), t->height());
    if (!clip.isNull()) r &= clip;
    return r;
}

// Takes a rectangle in image coordinates. Memory and mono targets have nothing to repaint, so they
// fall through both branches.
void TDeviceContext::Impl::Notify(const QRect& r) {
    if (!widget) return;
    if (kind == Kind::Surface) {
        if (auto* s = dynamic_cast<detail::SurfaceWidget*>(widget.data())) s->Touch(r);
    } else if (kind == Kind::Picture) {
        widget->update(r);
    }
}

// ---- TDeviceContext ----

TDeviceContext::TDeviceContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TDeviceContext::TDeviceContext() : impl_(std::make_unique<Impl>()) {}
TDeviceContext::~TDeviceContext() = default;

bool TDeviceContext::Valid() const {
    return impl_->Target() != nullptr;
}

int TDeviceContext::Width() const {
    QRect c = impl_->ClipRect();
    return c.width();
}

int TDeviceContext::Height() const {
    QRect c = impl_->ClipRect();
    return c.height();
}

void TDeviceContext::SetPen(uint32_t colorref, int width, TPenStyle style) {
    penColor_ = colorref & 0xFFFFFF;
    // Widths below 1 become 1, so the one-pixel path in LineTo also serves a requested width of 0.
    penWidth_ = std::max(width, 1);
    penStyle_ = style;
}

uint32_t TDeviceContext::SetTextColor(uint32_t colorref) {
    // After the swap the parameter holds the previous colour, which is what gets returned.
    std::swap(textColor_, colorref);
    textColor_ &= 0xFFFFFF;
    return colorref;
}

uint32_t TDeviceContext::SetBkColor(uint32_t colorref) {
    std::swap(bkColor_, colorref);
    bkColor_ &= 0xFFFFFF;
    return colorref;
}

std::shared_ptr<TGdiFont> TDeviceContext::SelectFont(std::shared_ptr<TGdiFont> font) {
    std::swap(font_, font);
    return font;
}

// Takes the caller's coordinates and adds the origin. Code that has already added it calls Notify
// directly, or the offset would count twice.
void TDeviceContext::Touched(int x, int y, int w, int h) const {
    impl_->Notify(QRect(x + impl_->origin.x(), y + impl_->origin.y(), w, h));
}

void TDeviceContext::MoveTo(int x, int y) {
    penPos_ = TPoint{x, y};
}

void TDeviceContext::LineTo(int x, int y) {
    const TPoint from = penPos_;
    // The position moves before the early returns, so a null pen or a missing target still leaves
    // the next line starting at the right place.
    penPos_ = TPoint{x, y};
    if (penStyle_ == psNull) return;
    QImage* t = impl_->PaintTarget();
    if (!t) return;
    const QRect clip = impl_->ClipRect();
    const int ox = impl_->origin.x(), oy = impl_->origin.y();
    if (penWidth_ == 1 && penStyle_ == psSolid) {
        // One-pixel lines step from the start and stop one step before the end point.
        const uint32_t argb = ToArgb(penColor_);
        int x0 = from.x, y0 = from.y;
        const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
        const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
        // Bresenham stepping with one error term for both axes. From (0,0) to (3,1), dx is 3, dy
        // is -1 and err starts at 2; the pixels set are (0,0), (1,0) and (2,1), and the loop ends
        // on reaching (3,1).
        int err = dx + dy;
        while (!(x0 == x && y0 == y)) {
            const int px = x0 + ox, py = y0 + oy;
            // Only the write is skipped outside the clip. The stepping goes on, so a partly hidden
            // line keeps the same pixels in its visible part.
            if (clip.contains(px, py)) reinterpret_cast<uint32_t*>(t->scanLine(py))[px] = argb;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    } else {
        QPainter p(t);
        // The clip is set before the translation because ClipRect is already in image coordinates.
        p.setClipRect(clip);
        p.translate(ox, oy);
        QPen pen(FromColorRef(penColor_), penWidth_);
        if (penStyle_ == psDash) pen.setStyle(Qt::DashLine);
        if (penStyle_ == psDot) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawLine(from.x, from.y, x, y);
    }
    // The changed area is widened by the pen width on each side. A one-pixel line from (10,10) to
    // (20,10) reports x 9 to 21 and y 9 to 11.
    const int l = std::min(from.x, x) - penWidth_, tp = std::min(from.y, y) - penWidth_;
    Touched(l, tp, std::abs(x - from.x) + 2 * penWidth_ + 1, std::abs(y - from.y) + 2 * penWidth_ + 1);
}

// Draws joined segments and puts the pen position back afterwards. Fewer than two points draw
// nothing.
void TDeviceContext::Polyline(const TPoint* points, int count) {
    if (count < 2) return;
    const TPoint saved = penPos_;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
    penPos_ = saved;
}

void TDeviceContext::Ellipse(int left, int top, int right, int bottom, bool fill) {
    QImage* t = impl_->PaintTarget();
    if (!t) return;
    {
        QPainter p(t);
        p.setClipRect(impl_->ClipRect());
        p.translate(impl_->origin);
        if (penStyle_ == psNull)
            p.setPen(Qt::NoPen);
        else
            p.setPen(QPen(FromColorRef(penColor_), penWidth_ == 1 ? 0 : penWidth_));
        p.setBrush(fill ? QBrush(FromColorRef(brushColor_)) : Qt::NoBrush);
        // Right and bottom are exclusive, and a one-pixel outline reaches one pixel beyond the
        // rectangle given to Qt. A box from 0 to 10 is therefore passed as 9 wide, and its outline
        // covers pixels 0 to 9.
        p.drawEllipse(QRect(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1)));
    }
    Touched(left - penWidth_, top - penWidth_, right - left + 2 * penWidth_, bottom - top + 2 * penWidth_);
}

// Fills the box with the brush colour, then draws the border over its outermost pixels; a null pen
// leaves just the fill. The pen position is restored at the end.
void TDeviceContext::Rectangle(int left, int top, int right, int bottom) {
    FillRect(TRect{left, top, right, bottom}, brushColor_);
    if (penStyle_ == psNull) return;
    const TPoint saved = penPos_;
    MoveTo(left, top);
    // With a one-pixel pen each side omits its end pixel and the next side starts on it, so the
    // four calls close the frame. For (0,0,4,3) the corners are (0,0), (3,0), (3,2) and (0,2).
    LineTo(right - 1, top);
    LineTo(right - 1, bottom - 1);
    LineTo(left, bottom - 1);
    LineTo(left, top);
    penPos_ = saved;
}

// Uses the colour passed in, not the brush colour, and ignores the pen.
void TDeviceContext::FillRect(const TRect& r, uint32_t colorref) {
    QImage* t = impl_->PaintTarget();
    if (!t) return;
    const QRect area = QRect(r.left + impl_->origin.x(), r.top + impl_->origin.y(), r.Width(), r.Height()) &
                       impl_->ClipRect();
    if (area.isEmpty()) return;
    const uint32_t argb = ToArgb(colorref);
    // QRect's bottom() is the last row inside the rectangle, hence the <= here.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(t->scanLine(y));
        std::fill(row + area.left(), row + area.left() + area.width(), argb);
    }
    impl_->Notify(area);
}

void TDeviceContext::SetPixel(int x, int y, uint32_t colorref) {
    QImage* t = impl_->PaintTarget();
    if (!t) return;
    const int px = x + impl_->origin.x(), py = y + impl_->origin.y();
    if (!impl_->ClipRect().contains(px, py)) return;
    reinterpret_cast<uint32_t*>(t->scanLine(py))[px] = ToArgb(colorref);
    impl_->Notify(QRect(px, py, 1, 1));
}

uint32_t TDeviceContext::GetPixel(int x, int y) const {
    QImage* t = impl_->Target();
    if (!t) return 0xFFFFFFFFu;
    const int px = x + impl_->origin.x(), py = y + impl_->origin.y();
    // A real colour has a zero top byte, so 0xFFFFFFFF cannot be mistaken for a pixel value.
    if (!impl_->ClipRect().contains(px, py)) return 0xFFFFFFFFu;
    const uint32_t v = reinterpret_cast<const uint32_t*>(t->constScanLine(py))[px];
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

bool TDeviceContext::BitBlt(int x, int y, int w, int h, const TDeviceContext& src, int sx, int sy) {
    QImage* from = src.impl_->Target();
    QImage* to = impl_->Target();
    // A missing image or an empty size is a failure, whereas a copy that is clipped away
    // completely counts as success further down.
    if (!from || !to || w <= 0 || h <= 0) return false;
    // Source rectangle in the source image, clipped to it.
    QRect s(sx + src.impl_->origin.x(), sy + src.impl_->origin.y(), w, h);
    QRect d(x + impl_->origin.x(), y + impl_->origin.y(), w, h);
    const QRect sClip = src.impl_->ClipRect();
    const QRect dClip = impl_->ClipRect();
    // Clip both together: shrink by what falls outside either.
    const int left = std::max({0, sClip.left() - s.left(), dClip.left() - d.left()});
    const int top = std::max({0, sClip.top() - s.top(), dClip.top() - d.top()});
    const int right = std::max({0, s.right() - sClip.right(), d.right() - dClip.right()});
    const int bottom = std::max({0, s.bottom() - sClip.bottom(), d.bottom() - dClip.bottom()});
    const int cw = w - left - right, ch = h - top - bottom;
    if (cw <= 0 || ch <= 0) return true;
    const bool forceOpaque = impl_->kind == Impl::Kind::Surface || impl_->kind == Impl::Kind::Mono ||
                             to->format() == QImage::Format_RGB32;
    const bool overlap = from == to;
    std::vector<uint32_t> rowCopy;
    for (int row = 0; row < ch; ++row) {
        // When copying downwards within one image, rows run from the bottom up; otherwise a source
        // row would be overwritten before it was read.
        const int srcRow = overlap && d.top() > s.top() ? ch - 1 - row : row;
        const auto* sp =
            reinterpret_cast<const uint32_t*>(from->constScanLine(s.top() + top + srcRow)) + s.left() + left;
        auto* dp = reinterpret_cast<uint32_t*>(to->scanLine(d.top() + top + srcRow)) + d.left() + left;
        // The row goes through a buffer because source and destination may also overlap sideways
        // within it.
        if (overlap) {
            rowCopy.assign(sp, sp + cw);
            sp = rowCopy.data();
        }
        if (forceOpaque) {
            for (int i = 0; i < cw; ++i) dp[i] = sp[i] | 0xFF000000u;
        } else {
            std::copy(sp, sp + cw, dp);
        }
    }
    impl_->Notify(QRect(d.left() + left, d.top() + top, cw, ch));
    return true;
}

void TDeviceContext::DrawPixels(int x, int y, const uint32_t* pixels, int w, int h, int strideWords) {
    if (!pixels || w <= 0 || h <= 0) return;
    // Wraps the caller's pixels without copying them; the view is only read, and only during this
    // call. The stride is turned from words into bytes, so 10 words become 40.
    QImage view(reinterpret_cast<const uchar*>(pixels), w, h, qsizetype(strideWords) * 4,
                QImage::Format_ARGB32);
    Impl impl;
    impl.kind = Impl::Kind::Memory;
    impl.memory = view;
    TDeviceContext src(std::make_unique<Impl>(std::move(impl)));
    BitBlt(x, y, w, h, src, 0, 0);
}

// The length counts bytes, not characters, since a Shift-JIS character may take two. Without a
// selected font the stock GUI font is used, as in the measuring methods.
void TDeviceContext::TextOut(int x, int y, const char* text, int length) {
    QImage* t = impl_->PaintTarget();
    if (!t || length <= 0) return;
    const std::shared_ptr<TGdiFont> font = font_ ? font_ : GetStockFont(DEFAULT_GUI_FONT);
    QFont qf = font->data().font;
    if (impl_->kind == Impl::Kind::Mono) qf.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics& m = font->data().metrics;
    const QString s = ToQString(std::string(text, size_t(length)));
    const detail::VerticalFace* vertical = font->data().vertical.get();
    const int width = vertical ? vertical->Advance(s, m) : m.horizontalAdvance(s);
    {
        QPainter p(t);
        p.setClipRect(impl_->ClipRect());
        p.translate(impl_->origin);
        // The background must be filled before the glyphs are drawn. It spans the text's advance
        // width and the font's full height.
        if (!bkTransparent_) p.fillRect(QRect(x, y, width, m.height()), FromColorRef(bkColor_));
        p.setFont(qf);
        p.setPen(FromColorRef(textColor_));
        if (vertical)
            vertical->Draw(p, qf, m, x, y, s);
        else
            p.drawText(x, y + m.ascent(), s);
    }
    // Two extra pixels on each side allow for glyphs that reach slightly beyond their advance
    // width.
    Touched(x - 2, y, width + 4, m.height());
}

// Uses the same width rule as TextOut, including the vertical face, so the measured size matches
// the background that TextOut fills.
TPoint TDeviceContext::TextExtent(const std::string& text) const {
    const std::shared_ptr<TGdiFont> font = font_ ? font_ : GetStockFont(DEFAULT_GUI_FONT);
    const QFontMetrics& m = font->data().metrics;
    const QString s = ToQString(text);
    const detail::VerticalFace* vertical = font->data().vertical.get();
    return TPoint{vertical ? vertical->Advance(s, m) : m.horizontalAdvance(s), m.height()};
}

TTextMetric TDeviceContext::GetTextMetrics() const {
    const std::shared_ptr<TGdiFont> font = font_ ? font_ : GetStockFont(DEFAULT_GUI_FONT);
    return font->Metrics();
}

int TDeviceContext::CharAdvance(unsigned code) const {
    std::string bytes;
    // The lead byte goes first: 0x82A0 becomes the bytes 82 A0, while 0x41 stays a single byte.
    if (code > 0xFF) bytes += char((code >> 8) & 0xFF);
    bytes += char(code & 0xFF);
    const std::shared_ptr<TGdiFont> font = font_ ? font_ : GetStockFont(DEFAULT_GUI_FONT);
    const QFontMetrics& m = font->data().metrics;
    const QString s = ToQString(bytes);
    const detail::VerticalFace* vertical = font->data().vertical.get();
    return vertical ? vertical->Advance(s, m) : m.horizontalAdvance(s);
}

// ---- factories ----

bool CanDrawText() {
    return QCoreApplication::instance() != nullptr;
}

std::unique_ptr<TDeviceContext> CreateMemoryDC(uint32_t* pixels, int width, int height, int strideWords) {
    auto impl = std::make_unique<TDeviceContext::Impl>();
    impl->kind = TDeviceContext::Impl::Kind::Memory;
    // Both images are views of the same block and do not own it: one keeps alpha for copying, the
    // other paints opaque. Without a block or with an empty size both stay null, and the context
    // can still measure text.
    if (pixels && width > 0 && height > 0) {
        impl->memory = QImage(reinterpret_cast<uchar*>(pixels), width, height, qsizetype(strideWords) * 4,
                              QImage::Format_ARGB32);
        impl->memoryPaint = QImage(reinterpret_cast<uchar*>(pixels), width, height,
                                   qsizetype(strideWords) * 4, QImage::Format_RGB32);
    }
    return std::make_unique<TDeviceContext>(std::move(impl));
}

std::unique_ptr<TDeviceContext> GetWindowDC(HWND window) {
    if (!window) return nullptr;
    auto impl = std::make_unique<TDeviceContext::Impl>();
    if (auto* image = dynamic_cast<TImage*>(window)) {
        impl->kind = TDeviceContext::Impl::Kind::Picture;
        impl->image = detail::PictureOf(image);
        impl->widget = image->Widget();
    } else if (auto* box = dynamic_cast<TPaintBox*>(window)) {
        // A paint box has no surface of its own and draws on its parent's. For a box at (20,30),
        // its point (0,0) lands on (20,30) there, and the clip keeps drawing inside the box.
        auto* surface = detail::SurfaceOf(box->Parent());
        if (!surface || !box->Widget()) return nullptr;
        impl->kind = TDeviceContext::Impl::Kind::Surface;
        impl->widget = surface;
        impl->origin = box->Widget()->pos();
        impl->clip = box->Widget()->geometry();
    } else if (auto* wc = dynamic_cast<TWinControl*>(window)) {
        auto* surface = detail::SurfaceOf(wc);
        if (!surface) return nullptr;
        impl->kind = TDeviceContext::Impl::Kind::Surface;
        impl->widget = surface;
    } else {
        return nullptr;
    }
    return std::make_unique<TDeviceContext>(std::move(impl));
}

// Copies through a temporary memory context, so out is written only on success and must hold w * h
// words. Pixels beyond the window's edge keep the block's initial 0 and come out as opaque black,
// 0xFF000000.
bool ReadWindowPixels(HWND window, int x, int y, int w, int h, uint32_t* out) {
    auto dc = GetWindowDC(window);
    if (!dc || !dc->Valid() || w <= 0 || h <= 0) return false;
    std::vector<uint32_t> block(size_t(w) * size_t(h), 0);
    auto mem = CreateMemoryDC(block.data(), w, h, w);
    if (!mem->BitBlt(0, 0, w, h, *dc, x, y)) return false;
    for (size_t i = 0; i < block.size(); ++i) out[i] = block[i] | 0xFF000000u;
    return true;
}

}  // namespace platform
