// The tool windows add their own work to the main window's close and timers through these, each
// keeping what was installed before.
#pragma once

#include <functional>

namespace tavu {

class TMainForm;

// Runs work when the main window closes, before the close work installed earlier.
void AddCloseWork(TMainForm* main, std::function<void()> work);
// Runs work on every tablet tick, after the tick's earlier work.
void AddTabletTickWork(TMainForm* main, std::function<void()> work);
// Runs work on every watch tick, after the tick's earlier work; activeChanged tells whether the
// active document window (or its absence) differs from the one the previous tick saw.
void AddWatchTickWork(TMainForm* main, std::function<void(bool activeChanged)> work);

}  // namespace tavu
