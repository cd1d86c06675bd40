// Work handed to the event loop: it runs once the loop next handles events, after the current
// handler has returned (a hand-off is answered before the document it names is opened).
#pragma once

#include <functional>

namespace platform {

void PostToLoop(std::function<void()> work);

}  // namespace platform
