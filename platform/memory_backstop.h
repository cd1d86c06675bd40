// The last line before the system's out-of-memory killer. Work whose size is known is weighed
// before it starts (MemoryRoom, platform/memory_room.h); whatever nobody weighed still takes its
// memory in blocks, and the places that take large blocks (the tile memory's regions, picture
// buffers, the undo packer's streams, and in the program every operator new of 1 MB and more) ask
// here first. A block past the line counts as memory that ran out: the caller answers null or
// throws std::bad_alloc as it would for the system's refusal, and the command guard takes the
// command back and says "Not enough memory".
//
// The line is the room every limit leaves (the control groups above the process, its address-space
// and data limits, the memory the machine has available, the process's own limit) less the reserve
// kept below each limit (UnwindReserve), not the desktop margin the weighing keeps: the backstop
// must not refuse what the weighing let in. The reserve is for what follows a refusal: the command
// gives back what it held as it unwinds, its steps are undone (which may unpack undo records) and
// a message box is shown. The taking back runs inside a CUnwindScope, where the line is the whole
// room, so that the reserve serves it; only then is the process at the edge of its limit.
//
// Reading the room means reading several files (/proc and a control group's files, for each group
// above the process), far too slow for every block. The reading is kept for a short while and the
// blocks let through since are counted against it; a block that does not fit what is left of it
// gets a fresh reading before it is refused, so that a refusal never comes of a stale reading. Any
// thread may ask, several at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Blocks smaller than this pass the backstop unweighed: their number would make the reading cost,
// and what they add up to is counted in the next reading.
constexpr size_t kBackstopBlockBytes = size_t(1) << 20;

// Whether a block of `bytes` may be taken now; when it may, its bytes count as taken until the room
// is next read.
bool RoomForBlock(size_t bytes);

// The same for blocks of any size, those below kBackstopBlockBytes always allowed.
inline bool RoomForLargeBlock(size_t bytes) { return bytes < kBackstopBlockBytes || RoomForBlock(bytes); }

// A block of `bytes` from the C heap, aligned to `alignment` (a power of two): what the program's
// operator new hands out (app/program_operator_new.cpp), null when a large block would go past the
// line or the heap has no more. Zero bytes are one.
void* TakeHeapBlock(size_t bytes, size_t alignment) noexcept;
// Gives back a block TakeHeapBlock gave (what the program's operator delete does).
void GiveHeapBlock(void* block) noexcept;

// What work that may use the reserve kept for unwinding can still take: the whole room every limit
// leaves, read afresh. A save in the program's own format, whose working set is small, is weighed
// against it, so that the document can be saved right after a command that took the program to its
// line; the save then runs inside a CUnwindScope.
int64_t RoomWithReserve();

// While one is open (on any thread), the reserve kept for unwinding may be used: a failed command is
// taken back and its message shown inside one, and a document is saved in the program's own format
// inside one. Scopes nest.
class CUnwindScope {
public:
    CUnwindScope();
    ~CUnwindScope();
    CUnwindScope(const CUnwindScope&) = delete;
    CUnwindScope& operator=(const CUnwindScope&) = delete;
};

// True while a CUnwindScope is open: what runs now takes a failed command back (or saves), and
// should make nothing it can leave for later.
bool Unwinding();

}  // namespace platform
