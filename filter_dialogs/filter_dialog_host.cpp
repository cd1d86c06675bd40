/*
 * Keeps the one host record that the filter dialogs share, built on first use, and covers an empty
 * hook with no window or the system clock.
 */
#include "filter_dialogs/filter_dialog_host.h"

#include "image/time_ms.h"

namespace tavu {

TFilterDialogHost& FilterDialogHost() {
    static TFilterDialogHost host;
    return host;
}

TMDIChild* FilterActiveChild() {
    const TFilterDialogHost& host = FilterDialogHost();
    return host.activeChild ? host.activeChild() : nullptr;
}

uint32_t FilterClockMs() {
    const TFilterDialogHost& host = FilterDialogHost();
    return host.clock ? host.clock() : GetTimeMs();
}

}  // namespace tavu
