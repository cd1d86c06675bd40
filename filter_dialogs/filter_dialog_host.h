// What the filter dialogs need of the main window above them: the active document window, the
// event-flag fan-out and the millisecond clock that paces the previews. The main window fills it in
// at start; every entry may stay empty (no document, no fan-out, the system clock), which is how
// the tests run them unless they set their own.
#pragma once

#include <cstdint>
#include <functional>

namespace tavu {

class TMDIChild;

struct TFilterDialogHost {
    std::function<TMDIChild*()> activeChild;
    std::function<void(uint32_t flags)> applyEventFlags;
    std::function<uint32_t()> clock;
};

TFilterDialogHost& FilterDialogHost();

TMDIChild* FilterActiveChild();
uint32_t FilterClockMs();

}  // namespace tavu
