// A paint: the toolkit drawing a window or control, when the system asks or at once inside a command
// (a progress bar moved by the work it shows). What a paint draws changes nothing of any document,
// so memory running out in a paint is not a failed command:
// - A paint draws on a reserve of memory first. The toolkit's drawing code does not let exceptions
//   through (a painter left open, a window that can never be painted again), so a request that the
//   system refuses inside a paint is first served by giving the reserve back; the reserve is taken
//   again at a later paint, once there is memory for it.
// - A paint that runs out beyond the reserve drops its frame quietly, to be painted again later
//   (HandlerFailed, platform/handler_guard.h), and takes nothing back.
// Either way the command the paint ran inside goes on, and what the user is told is that command's
// own outcome. An event that is not a paint, dispatched while one lives (the system's messages
// pumped by a paint), opens a scope with painting false: a command it runs fails as a command.
#pragma once

#include <new>

namespace platform {

class CPaintScope {
public:
    explicit CPaintScope(bool painting = true);
    ~CPaintScope();
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;

    // Memory ran out in it: its frame was dropped.
    bool Dropped() const { return dropped_; }
    // Notes a dropped frame in the innermost scope; false when that is no paint.
    static bool DropFrame();

private:
    CPaintScope* outer_;
    std::new_handler handler_;
    bool painting_;
    bool dropped_ = false;
};

// The frames dropped for memory since the program started.
int DroppedPaintFrames();
// The bytes a paint may draw on when the system refuses more.
constexpr int kPaintReserveBytes = 1 << 20;
// The reserve is held (tests).
bool HoldsPaintReserve();

}  // namespace platform
