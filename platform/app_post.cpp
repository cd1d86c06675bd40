#include "platform/app_post.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <thread>

namespace platform {

void PostToLoop(std::function<void()> work) {
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [w = std::move(work)] { w(); });
}

void WaitForShownWindows(int maxMs) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const auto waiting = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            QWindow* window = widget->isVisible() ? widget->windowHandle() : nullptr;
            if (window && !window->isExposed()) return true;
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (waiting() && clock.elapsed() < maxMs) {
        // The exposures come from the display server: a short nap between looks, not a busy loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // The paints those exposures asked for.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
