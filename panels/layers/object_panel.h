// What the main window does with the object window as a whole: on the event flags that commands
// and the canvas answer, on its timers, when the tool windows go back to their default places, and
// when it closes.
#pragma once

#include <cstdint>

namespace tavu {

// 0x2 the list is drawn again, 0x80 the list is laid out again (after any change of the layers or
// objects); 0x4000 the fill list is drawn again, 0x8000 laid out again.
void ApplyObjectPanelFlags(uint32_t flags);
// Every 100 ms: the hover mark goes when the pointer has left the list.
void TrackObjectPanelPointer();
void ResetObjectPanelPosition();
// At close: the windows' placements.
void SaveObjectPanel();
// The Window menu's item: shows or hides the window; answers whether it is shown now.
bool ToggleObjectPanel();

}  // namespace tavu
