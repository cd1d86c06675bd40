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
    main->TimerWatch->OnTimer = [watch, main, work = std::move(work),
                                 last = static_cast<TForm*>(nullptr)](TObject* sender) mutable {
        if (watch) watch(sender);
        TForm* child = main->GetActiveChild();
        const bool changed = child != last;
        last = child;
        work(changed);
    };
}

}  // namespace tavu
