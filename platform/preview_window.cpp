/*
 * Shows the caller's pixels in a label and runs the toolkit's event loop until it ends.
 */
#include "platform/preview_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <cstdlib>

namespace platform {

bool DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

int RunImageWindow(int argc, char** argv, const uint32_t* pixels, int width, int height, int stride,
                   const char* captionUtf8) {
    QApplication app(argc, argv);
    // The image wraps the caller's memory without copying it. QImage wants bytes per row, and
    // stride counts 32-bit words: 640 gives 2560.
    QImage image(reinterpret_cast<const uchar*>(pixels), width, height, qsizetype(stride) * 4,
                 QImage::Format_ARGB32);
    QLabel label;
    label.setPixmap(QPixmap::fromImage(image.copy()));
    label.setWindowTitle(QString::fromUtf8(captionUtf8));
    label.resize(width, height);
    label.show();
    return app.exec();
}

}  // namespace platform
