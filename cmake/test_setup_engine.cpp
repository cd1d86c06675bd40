#include "cmake/test_setup.h"

#include "image/progress.h"
#include "platform/paint_scope.h"
#include "platform/test_memory_limit.h"
#include "widgets/engine_hooks.h"

namespace tavu {

namespace {

// The program's progress callback as it answers without its window, which no test but the
// shell's own creates (they install the window as the program does).
bool GoOn(TProgressInfo) {
    return true;
}

}  // namespace

void SetUpTestProgram() {
    SetProgramProgress(&GoOn);
    InstallEngineHooks();
    // Paints set the limit on what operator new hands out aside (platform/paint_scope.h).
    platform::TPaintMemoryHooks paintMemory;
    paintMemory.setAside = &platform::test::SetAsideAllocationLimit;
    paintMemory.restore = &platform::test::RestoreAllocationLimit;
    platform::SetPaintMemoryHooks(paintMemory);
}

}  // namespace tavu
