// The program's progress display as long commands drive it: begun before the work (with or
// without a Cancel button), pumped once when the work can no longer be cancelled, ended on every
// path. The window itself belongs to the program shell, which hands its three operations in at
// start (SetProgressDisplay); until then, and in tests, they do nothing.
#pragma once

#include <cstdint>

namespace tavu {

struct TProgressDisplay {
    // Wait cursor, the window's clock restarted; Cancel enabled only when cancellable.
    void (*begin)(bool cancellable) = nullptr;
    // Hides the window and restores the cursor.
    void (*end)() = nullptr;
    // When the window is shown: disables Cancel and lets waiting messages through.
    void (*pump)() = nullptr;
    // What the window will make and keep when it first shows (its native window, drawing surface,
    // fonts and caches); 0 once it has shown.
    int64_t (*firstShowBytes)() = nullptr;
};

void SetProgressDisplay(const TProgressDisplay& display);

void ProgressBegin(bool cancellable);
void ProgressEnd();
void ProgressPump();
// Bytes that showing the display will add to what the program keeps: for a command's weighing.
int64_t ProgressFirstShowBytes();

// Begins the display and ends it when the scope closes, so every exit ends what was begun.
class CProgressScope {
public:
    explicit CProgressScope(bool cancellable) { ProgressBegin(cancellable); }
    ~CProgressScope() { ProgressEnd(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;
};

}  // namespace tavu
