#include "cmake/test_setup.h"

#include "image/progress.h"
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
}

}  // namespace tavu
