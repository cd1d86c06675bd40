// What the main window does with the brush, colour and tool windows as a whole: after every form
// exists, on the event flags that commands and the canvas answer, on its timers, and when it closes.
#pragma once

#include <cstdint>

namespace tavu {

// Fills the host's routes between the windows (TBrushPanelHost::toolWindowRequest and the rest), so
// that each window reaches the others only through the host; the main window calls it before it
// creates them.
void ConnectBrushToolWindows();
// The end of start-up: the options timer runs, the brush tool is chosen, the first brush applied and
// the set combo boxes filled. Without a tablet the pressure boxes are disabled (their values still
// apply).
void FinishBrushPanels(bool tabletPresent);
// The event flags of these windows (document/event_flags.h): kEventSnapPanel, kEventBrushSize,
// kEventColorRedraw, kEventBrushWindow, kEventForeColor, kEventToolPalette, kEventCurrentTool,
// kEventToolOptions and kEventStrokeAnalyzer (when that window is shown).
void ApplyBrushPanelFlags(uint32_t flags);
// Every 100 ms: hover marks go when the pointer has left a window. Only shown: a tick that runs out of
// memory is dropped without a word (platform/paint_scope.h).
void TrackBrushPanelPointers();
// Another document window became active: previews and sizes follow its zoom and resolution.
void BrushPanelsFollowActiveDocument();
// The default places of the windows.
void ResetBrushPanelPositions();
// At close: every window's placement and options, the brush sets and the palettes.
void SaveBrushPanels();
// The window menu's stroke analysis command: shows the window, or hides it when it is shown.
void ToggleStrokeAnalyzeWindow();

}  // namespace tavu
