#include "platform/app_post.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/forms_form.h"

namespace platform {

namespace {

// Hands work to the loop on behalf of an object: work whose object is gone by then is dropped.
void PostFor(QObject* owner, std::function<void()> work) {
    QTimer::singleShot(0, owner, [w = std::move(work)] { w(); });
}

// Watches a window until its first exposure, then hands the work to the loop and goes. It sees the
// exposure before the window does, so the work runs after the paint that the exposure brings.
class TFirstExposure : public QObject {
public:
    TFirstExposure(QWindow* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (work_ && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            PostFor(watched, std::move(work_));
            work_ = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace

void PostToLoop(std::function<void()> work) {
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [w = std::move(work)] { w(); });
}

void PostWhenOnScreen(TForm* form, std::function<void()> work) {
    QWidget* widget = form ? form->WindowWidget() : nullptr;
    if (!widget || !QCoreApplication::instance()) return PostToLoop(std::move(work));
    QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
    if (!window || window->isExposed()) return PostFor(widget, std::move(work));
    new TFirstExposure(window, std::move(work));
}

}  // namespace platform
