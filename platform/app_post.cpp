#include "platform/app_post.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

void PostToLoop(std::function<void()> work) {
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [w = std::move(work)] { w(); });
}

}  // namespace platform
