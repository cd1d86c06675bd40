#include "platform/test_app.h"

#include <cstdlib>

#include "platform/app_application.h"
#include "platform/toolkit_start_guard.h"

namespace platform {

void EnsureTestApp() {
    if (Application().Initialized()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "sorvel_tests";
    static char* argv[] = {name, nullptr};
    Application().Initialize(argc, argv);
    // Tests are no start: their faults and the toolkit's messages are reported as they come, and
    // their main windows close as any other.
    EndToolkitStart();
}

}  // namespace platform
