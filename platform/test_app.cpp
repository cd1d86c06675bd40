#include "platform/test_app.h"

#include <cstdlib>

#include "platform/app_application.h"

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
