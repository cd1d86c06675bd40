// A paint: the toolkit drawing a window or control, when the system asks or at once inside a command
// (a progress bar moved by the work it shows). What a paint draws changes nothing of any document,
// so a paint that runs out of memory is not a failed command: HandlerFailed (platform/
// handler_guard.h) drops its frame quietly, to be painted again later, and takes nothing back; the
// command it ran inside goes on, and what the user is told is that command's own outcome. An event
// that is not a paint, dispatched while one lives (the system's messages pumped by a paint), opens a
// scope with painting false: a command it runs fails as a command.
#pragma once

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
    bool painting_;
    bool dropped_ = false;
};

// The frames dropped for memory since the program started.
int DroppedPaintFrames();

}  // namespace platform
