// A paint, or other work that only shows something (the progress window appearing, moving its bar,
// going away): the toolkit drawing a window or control, when the system asks or at once inside a
// command. It changes nothing of any document, so when it runs out of memory no command failed:
// HandlerFailed (platform/handler_guard.h) drops its frame quietly, to be painted again later, and
// takes nothing back; the command it ran inside goes on, and what the user is told is that
// command's own outcome. The events it sends on its way (a window shown or hidden) belong to it.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>

namespace platform {

class CPaintScope {
public:
    // open false: a scope that changes nothing (an event that is no paint keeps the scope it came in).
    explicit CPaintScope(bool open = true);
    ~CPaintScope();
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;

    // Memory ran out in it: its frame was dropped.
    bool Dropped() const { return dropped_; }
    // Notes a dropped frame in the innermost scope; false when that is no paint.
    static bool DropFrame();

private:
    CPaintScope* outer_;
    bool open_;
    bool dropped_ = false;
    // The limit set aside while the paint runs (TPaintMemoryHooks).
    int64_t limit_ = 0;
};

// Runs work that only shows something as a paint of its own: memory that runs out in it, or in the
// events it sends, drops it quietly. False when it was dropped.
template <class F>
bool ShowOnly(F&& work) {
    CPaintScope scope;
    try {
        work();
    } catch (const std::bad_alloc&) {
        CPaintScope::DropFrame();
    } catch (const std::length_error&) {
        CPaintScope::DropFrame();
    }
    return !scope.Dropped();
}

// The frames dropped for memory since the program started.
int DroppedPaintFrames();

// The test programs make commands run out of memory by limiting what operator new hands out
// (platform/test_memory_limit.h). A paint sets that limit aside while it runs and puts it back at
// its end: the toolkit's drawing is built without exception handling, so memory refused inside it
// would leave its painters and locks half way, and what only shows something is no part of the
// command under test, which must meet the limit itself. A limit set inside the paint holds there.
// The program limits nothing and sets no hooks.
struct TPaintMemoryHooks {
    // Sets the limit aside; answers it, for restore.
    int64_t (*setAside)() = nullptr;
    void (*restore)(int64_t limit) = nullptr;
};

void SetPaintMemoryHooks(const TPaintMemoryHooks& hooks);

}  // namespace platform
