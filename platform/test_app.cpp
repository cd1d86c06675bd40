#include "platform/test_app.h"

#include <cstdlib>

#include "platform/app_application.h"

// The system's font configuration keeps caches for the life of the process; they are not leaks of
// ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\n";
}

namespace platform {

void EnsureTestApp() {
    if (Application().Initialized()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "sorvel_tests";
    static char* argv[] = {name, nullptr};
    Application().Initialize(argc, argv);
}

}  // namespace platform
