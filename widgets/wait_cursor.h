// The hourglass over every window while a long user action runs. The cursor has no stack: each
// caller keeps what BeginWaitCursor answered and gives it back to RestoreCursor when its work ends,
// so brackets nest when they close in reverse order.
#pragma once

#include <cstdint>

namespace tavu {

// Sets the hourglass; answers the cursor it replaced.
int32_t BeginWaitCursor();
// Sets the given cursor (what BeginWaitCursor answered); answers the one it replaced.
int32_t RestoreCursor(int32_t cursor);

// The hourglass for the life of a scope.
class CWaitCursorScope {
public:
    CWaitCursorScope() : previous_(BeginWaitCursor()) {}
    ~CWaitCursorScope() { RestoreCursor(previous_); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    int32_t previous_;
};

}  // namespace tavu
