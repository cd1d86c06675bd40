#include "app/main_form_hooks.h"

#include <utility>

#include "app/main_form.h"
#include "document_window/mdi_child.h"
#include "platform/forms_timer.h"

namespace tavu {

using namespace platform;

void AddCloseWork(TMainForm* main, std::function<void()> work) {
    auto close = main->OnClose;
    main->OnClose = [close, work = std::move(work)](TObject* sender, TCloseAction& action) {
        work();
        if (close) close(sender, action);
    };
}

void AddTabletTickWork(TMainForm* main, std::function<void()> work) {
    auto tablet = main->TimerTablet->OnTimer;
    main->TimerTablet->OnTimer = [tablet, work = std::move(work)](TObject* sender) {
        if (tablet) tablet(sender);
        work();
    };
}

void AddWatchTickWork(TMainForm* main, std::function<void(bool activeChanged)> work) {
    auto watch = main->TimerWatch->OnTimer;
    // The active window is known by its serial: a window opened after another closed may live at
    // the closed one's address, and the tool windows must follow it all the same.
    main->TimerWatch->OnTimer = [watch, main, work = std::move(work), last = uint64_t(0)](TObject* sender) mutable {
        if (watch) watch(sender);
        TForm* child = main->GetActiveChild();
        const uint64_t serial = child ? child->Serial() : 0;
        const bool changed = serial != last;
        last = serial;
        work(changed);
    };
}

}  // namespace tavu
