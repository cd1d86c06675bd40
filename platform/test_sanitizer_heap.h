// Test helper: the memory AddressSanitizer adds of its own to the heap, which a measurement of the
// process's memory in the sanitizer's build must leave out to show what the program's normal build
// takes. The sanitizer marks every byte of the heap it maps in a shadow an eighth of its size, which
// the system maps as it is written: the shadow of the heap's new regions and of each large block as
// it is made (and given back with the block). Blocks mapped straight from the system (the tile
// memory, platform/memory_advice.h) have none. Header-only, for tests; outside the sanitizer's build
// it counts nothing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define SORVEL_TEST_HEAP_SHADOW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVEL_TEST_HEAP_SHADOW 1
#endif
#endif

#ifdef SORVEL_TEST_HEAP_SHADOW
extern "C" {
size_t __sanitizer_get_heap_size();
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif

namespace platform::test {

// The most the sanitizer's heap shadow came to beyond what it was at Start, while a piece of work
// runs: the heap's mapped size is read at every block the program takes, when it can have grown.
class CHeapShadowWatch {
public:
    static constexpr bool kCounts =
#ifdef SORVEL_TEST_HEAP_SHADOW
        true;
#else
        false;
#endif

    static void Start() {
#ifdef SORVEL_TEST_HEAP_SHADOW
        static const bool hooked = __sanitizer_install_malloc_and_free_hooks(&Taken, &Given) != 0;
        (void)hooked;
        const int64_t now = int64_t(__sanitizer_get_heap_size());
        start_ = now;
        most_ = now;
        watching_ = true;
#endif
    }

    // The shadow's growth at its most since Start, in bytes: an eighth of the heap's mapped growth.
    static int64_t Grown() {
#ifdef SORVEL_TEST_HEAP_SHADOW
        watching_ = false;
        return std::max<int64_t>(most_.load() - start_.load(), 0) / 8;
#else
        return 0;
#endif
    }

private:
#ifdef SORVEL_TEST_HEAP_SHADOW
    static void Taken(const volatile void*, size_t) {
        if (!watching_.load(std::memory_order_relaxed)) return;
        const int64_t now = int64_t(__sanitizer_get_heap_size());
        for (int64_t most = most_.load(); now > most && !most_.compare_exchange_weak(most, now);) {
        }
    }

    // The sanitizer takes hooks only in pairs; a block given back shrinks nothing the peak saw.
    static void Given(const volatile void*) {}

    inline static std::atomic<bool> watching_{false};
    inline static std::atomic<int64_t> start_{0}, most_{0};
#endif
};

}  // namespace platform::test
