#include "platform/forms_stacking.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/forms_form.h"

namespace platform::detail {

namespace {

// The modal windows that took a place above the others, and so give it up when hidden.
std::vector<QPointer<QWidget>>& RaisedModals() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

bool IsModalWindow(const QWidget* w) {
    return w && w->isWindow() && w->windowModality() != Qt::NonModal;
}

// Changes the hint on the window itself, not through the widget: the widget would hide its window
// and show it anew for it.
void SetKeptAbove(QWidget* w, bool above) {
    QWindow* handle = w ? w->windowHandle() : nullptr;
    if (!handle) return;
    const Qt::WindowFlags flags = handle->flags();
    const Qt::WindowFlags wanted = above ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint;
    if (wanted != flags) handle->setFlags(wanted);
}

}  // namespace

void WindowShowing(QWidget* window) {
    if (!IsModalWindow(window) || !window->windowHandle() || KeptAbove(window)) return;
    SetKeptAbove(window, true);
    RaisedModals().push_back(window);
}

void WindowHidden(QWidget* window) {
    if (!window || !window->isWindow()) return;
    auto& raised = RaisedModals();
    for (auto it = raised.begin(); it != raised.end();) {
        if (!*it) {
            it = raised.erase(it);
        } else if (*it == window) {
            SetKeptAbove(window, false);
            it = raised.erase(it);
        } else {
            ++it;
        }
    }
}

bool KeptAbove(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    if (handle) return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace platform::detail

namespace platform {

bool IsKeptAboveOthers(const TForm* form) {
    return form && detail::KeptAbove(form->WindowWidget());
}

}  // namespace platform
