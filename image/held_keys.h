// Whether the user holds Shift, for engine code that must know it where its caller does not pass
// it down (the drawing of a dragged layer asks CMangaLayer::GetMoveOffsetX without an argument).
// The engine reads no keyboard: the program hands in its key reader at start (InstallEngineHooks,
// widgets/engine_hooks.h), and so does every test program that links support/. Until then Shift
// is not held.
#pragma once

namespace tavu {

void SetShiftHeldReader(bool (*reader)());
bool IsUserHoldingShift();

}  // namespace tavu
