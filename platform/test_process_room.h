// Test helper: a room of the test's choosing for the program's memory room and the memory backstop,
// without the ceiling of LimitAllocations (platform/test_memory_limit.h): operator new refuses
// nothing of itself, so that whatever fails, fails because the program weighed its work or because
// the backstop refused a block. Header-only, for the test programs (cmake/test_main.cpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/memory_room.h"
#include "platform/test_memory_limit.h"

namespace platform::test {

class CTestProcessRoom {
public:
    // The room is `bytes` less what operator new and the system's blocks hand out from now on.
    explicit CTestProcessRoom(int64_t bytes) : previous_(ProcessRoomLimit()) {
        Budget().store(bytes);
        Base().store(AllocatedBytes());
        SetProcessRoomLimit(&Left);
    }
    ~CTestProcessRoom() { SetProcessRoomLimit(previous_); }
    CTestProcessRoom(const CTestProcessRoom&) = delete;
    CTestProcessRoom& operator=(const CTestProcessRoom&) = delete;

    // From now on the room is as large as there is: what a failed command's taking back may use.
    static void Lift() { Budget().store(INT64_MAX / 2); }

private:
    static std::atomic<int64_t>& Budget() {
        static std::atomic<int64_t> budget{0};
        return budget;
    }
    static std::atomic<int64_t>& Base() {
        static std::atomic<int64_t> base{0};
        return base;
    }
    static int64_t Left() { return Budget().load() - (AllocatedBytes() - Base().load()); }

    int64_t (*previous_)();
};

}  // namespace platform::test
