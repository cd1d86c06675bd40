/*
 * Fills a caller's buffer with a rectangle of the desktop, pieced together from the parts that the
 * screens cover. A replacement source, when one is set, answers instead; it is asked after the
 * argument checks but before the check for a Qt application, so it works without one. Otherwise
 * the buffer is blackened and the grab of each overlapping screen is laid over it.
 */
#include "platform/screen_capture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <utility>

namespace platform {

namespace {

TScreenSource& Source() {
    static TScreenSource source;
    return source;
}

}  // namespace

void SetScreenSourceForTesting(TScreenSource source) {
    Source() = std::move(source);
}

bool CopyScreenPixels(int x, int y, int w, int h, uint32_t* out, int strideWords) {
    if (w <= 0 || h <= 0 || out == nullptr || strideWords < w) return false;
    if (Source()) return Source()(x, y, w, h, out, strideWords);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return false;
    // Blackening has to come before the grabs: gaps between screens, and screens whose grab is
    // null, are not written afterwards.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) out[int64_t(row) * strideWords + col] = 0xFF000000u;
    const QRect wanted(x, y, w, h);
    bool read = false;
    for (QScreen* screen : screens) {
        const QRect geometry = screen->geometry();
        const QRect part = wanted.intersected(geometry);
        if (part.isEmpty()) continue;
        // The grab takes coordinates relative to its screen, while part is in desktop coordinates.
        const QPixmap grab =
            screen->grabWindow(0, part.x() - geometry.x(), part.y() - geometry.y(), part.width(), part.height());
        if (grab.isNull()) continue;
        // A screen that scales its pixels is read at its logical size, as the desktop's
        // coordinates count.
        QImage image = grab.toImage().convertToFormat(QImage::Format_RGB32);
        if (image.size() != part.size())
            image = image.scaled(part.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        for (int row = 0; row < part.height(); ++row) {
            const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(row));
            // With x = -100 and a screen starting at 0, part.x() - x is 100, so copying starts 100
            // words into the row.
            uint32_t* dst = out + int64_t(part.y() - y + row) * strideWords + (part.x() - x);
            for (int col = 0; col < part.width(); ++col) dst[col] = src[col] | 0xFF000000u;
        }
        read = true;
    }
    return read;
}

}  // namespace platform
