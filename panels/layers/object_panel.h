// What the main window does with the object window as a whole: on the event flags that commands
// and the canvas answer, on its timers, when the tool windows go back to their default places, and
// when it closes.
#pragma once

#include <cstdint>

namespace tavu {

// kEventObjectList: the list is drawn again; kEventObjectLayout: it is laid out again (after any
// change of the layers or objects); kEventFillerList, kEventFillerLayout: the same for the fill list.
void ApplyObjectPanelFlags(uint32_t flags);
// Every 100 ms: the hover mark goes when the pointer has left the list. Only shown: a tick that runs
// out of memory is dropped without a word (platform/paint_scope.h).
void TrackObjectPanelPointer();
void ResetObjectPanelPosition();
// At close: the windows' placements.
void SaveObjectPanel();
// The Window menu's item: shows or hides the window; answers whether it is shown now.
bool ToggleObjectPanel();

}  // namespace tavu
