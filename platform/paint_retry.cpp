#include "platform/paint_retry.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/qt_hosts.h"

namespace platform::detail {

namespace {

// Long enough for the work that ran out to have given its memory back, short enough that the
// window does not look broken.
constexpr int kPaintAgainMs = 200;

QWidget* WidgetOf(QObject* target) {
    if (auto* widget = qobject_cast<QWidget*>(target)) return widget;
    if (auto* window = qobject_cast<QWindow*>(target))
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) return top;
    return nullptr;
}

}  // namespace

void PaintAgainLater(QObject* target) {
    if (QWidget* widget = WidgetOf(target)) PaintAgainLater(widget);
}

void PaintAgainLater(QWidget* widget) {
    try {
        // The timer belongs to the widget: it goes with it.
        QTimer::singleShot(kPaintAgainMs, widget, [widget] {
            // Only asks for a paint; that too is a paint's work, tried again while memory is short.
            PaintNow(widget, [widget] {
                // A container's own drawing runs again, not only the picture it kept.
                if (auto* surface = dynamic_cast<SurfaceWidget*>(widget)) surface->RequestPaint();
                widget->update();
            });
        });
    } catch (const std::bad_alloc&) {
        // Without memory for a timer the widget is painted again at its next change.
    }
}

}  // namespace platform::detail
