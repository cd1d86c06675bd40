// What the engine asks of the user, filled as the program fills it: its notices
// (image/user_notices.h) as message boxes (a warning with OK, a question with Yes and No) and its
// waits as the hourglass, and whether Shift is held (image/held_keys.h) from the keyboard.
#pragma once

namespace tavu {

// The program calls it at start, and so does the test main.
void InstallEngineHooks();

}  // namespace tavu
