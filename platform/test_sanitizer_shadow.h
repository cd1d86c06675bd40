// Test helper: the memory AddressSanitizer adds of its own, which a measurement of the process's
// memory in the sanitizer's build must leave out to show what the program's normal build takes. The
// sanitizer keeps a shadow an eighth the size of the memory it watches, which the system maps as it
// is first read or written: the shadow of the heap's regions as the sanitizer maps them (given back
// with a large block), and the shadow of every block the program maps straight from the system (the
// tile memory, platform/memory_advice.h) at its first use, never given back. Header-only, for tests;
// outside the sanitizer's build it counts nothing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SORVEL_TEST_SHADOW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVEL_TEST_SHADOW 1
#endif
#endif

#ifdef SORVEL_TEST_SHADOW
extern "C" {
size_t __sanitizer_get_heap_size();
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
void __asan_get_shadow_mapping(size_t* shadow_scale, size_t* shadow_offset);
}
#endif

namespace platform::test {

// The most the sanitizer's shadow came to beyond what it was at Start, while a piece of work runs.
class CSanitizerShadowWatch {
public:
    static constexpr bool kCounts =
#ifdef SORVEL_TEST_SHADOW
        true;
#else
        false;
#endif

    static void Start() {
#ifdef SORVEL_TEST_SHADOW
        static const bool hooked = __sanitizer_install_malloc_and_free_hooks(&Taken, &Given) != 0;
        (void)hooked;
        const int64_t heap = int64_t(__sanitizer_get_heap_size());
        mostHeap_ = heap;
        watching_ = true;
        startShadow_ = ShadowResident();
#endif
    }

    // The shadow's growth at its most since Start, in bytes. The shadow of what the program maps
    // itself stays, and shows in what is resident at the end; the shadow of the heap's large blocks
    // goes with them, so the heap's most beyond its size at the end counts besides.
    static int64_t Grown() {
#ifdef SORVEL_TEST_SHADOW
        watching_ = false;
        const int64_t heapLeft = std::max<int64_t>(mostHeap_.load() - int64_t(__sanitizer_get_heap_size()), 0);
        return std::max<int64_t>(ShadowResident() - startShadow_, 0) + heapLeft / 8;
#else
        return 0;
#endif
    }

private:
#ifdef SORVEL_TEST_SHADOW
    static void Taken(const volatile void*, size_t) {
        if (!watching_.load(std::memory_order_relaxed)) return;
        const int64_t now = int64_t(__sanitizer_get_heap_size());
        for (int64_t most = mostHeap_.load(); now > most && !mostHeap_.compare_exchange_weak(most, now);) {
        }
    }
    // The sanitizer takes hooks only in pairs; a block given back changes no peak.
    static void Given(const volatile void*) {}

    // The resident pages of the shadow's mappings (/proc/self/smaps), which cover the shadow of the
    // whole user address space from the sanitizer's offset on, and nothing else.
    static int64_t ShadowResident() {
        size_t scale = 0, offset = 0;
        __asan_get_shadow_mapping(&scale, &offset);
        const uint64_t from = (uint64_t(offset) & ~uint64_t(0xFFF)) - 0x1000;
        const uint64_t to = uint64_t(offset) + ((uint64_t(1) << 47) >> scale);
        FILE* smaps = std::fopen("/proc/self/smaps", "r");
        if (!smaps) return 0;
        int64_t resident = 0;
        bool inShadow = false;
        char line[512];
        while (std::fgets(line, sizeof line, smaps)) {
            unsigned long long start = 0, end = 0, kilobytes = 0;
            if (std::sscanf(line, "%llx-%llx ", &start, &end) == 2 && line[0] != ' ')
                inShadow = start >= from && end <= to;
            else if (inShadow && std::sscanf(line, "Rss: %llu kB", &kilobytes) == 1)
                resident += int64_t(kilobytes) * 1024;
        }
        std::fclose(smaps);
        return resident;
    }

    inline static std::atomic<bool> watching_{false};
    inline static std::atomic<int64_t> mostHeap_{0};
    inline static int64_t startShadow_ = 0;
#endif
};

}  // namespace platform::test
