// A child process (image/child_memory_test_util.h) whose program sees `room` bytes of memory it can
// still have, whatever the machine running the test has: a hostile file that names more than that is
// refused as it would be on a machine with that much free, and one that fits is opened.
#pragma once

#include <cstdint>
#include <functional>

#include "image/child_memory_test_util.h"
#include "platform/test_memory_limit.h"

namespace tavu {

// A desktop with a gigabyte free.
constexpr int64_t kChildTestRoom = int64_t(1) << 30;

inline TChildRun RunInChildWithRoom(int64_t room, const std::function<bool()>& work) {
    return RunInChildMeasured([&] {
        platform::test::LimitAllocations(room);
        return work();
    });
}

}  // namespace tavu
