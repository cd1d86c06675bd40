// The toolkit side of a device context (platform/ only).
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/gdi_device_context.h"

namespace platform {

struct TDeviceContext::Impl {
    enum class Kind { Surface, Memory, Picture, Mono };
    Kind kind = Kind::Memory;
    // Memory DCs: our pixel block seen as 0xAARRGGBB (identity) and as opaque RGB (for painting).
    QImage memory;
    QImage memoryPaint;
    // Picture and mono DCs: the image they draw into.
    QImage* image = nullptr;
    // Window DCs: the widget whose surface (or picture) is drawn into.
    QPointer<QWidget> widget;
    QPoint origin;
    // Clip in the target's coordinates; empty means the whole target.
    QRect clip;

    // The 32-bit image the DC draws into, or null.
    QImage* Target();
    // The same pixels as an image a painter may draw opaque colours into.
    QImage* PaintTarget();
    QRect ClipRect();
    void Notify(const QRect& targetRect);
};

}  // namespace platform
