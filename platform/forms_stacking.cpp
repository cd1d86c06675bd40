#include "platform/forms_stacking.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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

// The windows in the order the person used them, the last one last. The toolkit's active window is
// empty for a moment while the focus moves, and the one used last may have closed since (a progress
// window): the window in use is the last of them still shown.
std::vector<QPointer<QWidget>>& ActivatedWindows() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

QWidget* WindowInUse(const QWidget* besides) {
    auto& windows = ActivatedWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && *it != besides && (*it)->isVisible()) return *it;
    return nullptr;
}

// A modal window belongs to the window in use when that one is kept above the others, so the window
// manager stacks it above that window; otherwise to the window of its parent, as made.
void ChooseOwner(QWidget* modal) {
    QWindow* handle = modal->windowHandle();
    QWidget* used = WindowInUse(modal);
    QWindow* owner = nullptr;
    if (used && KeptAbove(used)) {
        owner = used->windowHandle();
    } else if (QWidget* parent = modal->parentWidget()) {
        owner = parent->window()->windowHandle();
    }
    if (owner != handle && handle->transientParent() != owner) handle->setTransientParent(owner);
}

}  // namespace

void WindowShowing(QWidget* window) {
    if (!IsModalWindow(window) || !window->windowHandle()) return;
    ChooseOwner(window);
    if (KeptAbove(window)) return;
    SetKeptAbove(window, true);
    RaisedModals().push_back(window);
}

void WindowActivated(QWidget* window) {
    if (!window || !window->isWindow()) return;
    auto& windows = ActivatedWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [window](const QPointer<QWidget>& w) { return !w || w == window; }),
                  windows.end());
    windows.push_back(window);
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
