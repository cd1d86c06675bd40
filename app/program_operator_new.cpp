// The program's global operator new: every request of a megabyte and more asks the memory backstop
// (platform/memory_backstop.h) before the heap, so that a command nobody weighed, which builds its
// buffers in std::vector or new[], fails as memory that ran out, with its command taken back and
// "Not enough memory" shown, instead of running into the system's out-of-memory killer. Smaller
// requests go straight to the heap: their number would make the backstop's reading cost, and what
// they add up to counts in its next reading.
//
// Sound because a failure here is what the program already meets when the heap itself refuses:
// every handler runs in a command guard that takes a command ending in std::bad_alloc back, paints
// that run out are dropped, the worker pool carries a worker's exception back to its caller, and
// the nothrow forms answer null to callers that check. What takes memory without operator new must
// ask by hand: the toolkit's pictures (QImage, from the C heap), the undo packer's and the document
// writers' streams (realloc), whole files read into memory, and the regions of the tile memory
// (mapped straight from the system) do; libpng, zlib and libjpeg take their working memory from
// malloc in blocks far smaller than the pictures they pass through, which are ours.
//
// The test programs replace operator new with their own counting one (cmake/test_main.cpp), which
// takes its blocks in the same way; this file is the program's alone.
#include <new>

#include "platform/memory_backstop.h"

namespace {

// What the standard asks of operator new: the new-handler is tried before giving up.
void* TakeOrThrow(std::size_t size, std::size_t alignment) {
    for (;;) {
        if (void* p = platform::TakeHeapBlock(size, alignment)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) { return TakeOrThrow(size, kPlain); }
void* operator new[](std::size_t size) { return TakeOrThrow(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return platform::TakeHeapBlock(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return platform::TakeHeapBlock(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t a) { return TakeOrThrow(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return TakeOrThrow(size, std::size_t(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return platform::TakeHeapBlock(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return platform::TakeHeapBlock(size, std::size_t(a));
}
void operator delete(void* p) noexcept { platform::GiveHeapBlock(p); }
void operator delete[](void* p) noexcept { platform::GiveHeapBlock(p); }
void operator delete(void* p, std::size_t) noexcept { platform::GiveHeapBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { platform::GiveHeapBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { platform::GiveHeapBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { platform::GiveHeapBlock(p); }
void operator delete(void* p, std::align_val_t) noexcept { platform::GiveHeapBlock(p); }
void operator delete[](void* p, std::align_val_t) noexcept { platform::GiveHeapBlock(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { platform::GiveHeapBlock(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { platform::GiveHeapBlock(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { platform::GiveHeapBlock(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { platform::GiveHeapBlock(p); }
