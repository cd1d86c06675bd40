#include "app/progress_callback.h"

namespace tavu {

namespace {

// Nothing to show the progress in and no cancel button: every operation runs to its end.
bool ProgressWindowCallback(TProgressInfo) {
    return true;
}

}  // namespace

TProgressCallback GetProgressCallback() {
    return &ProgressWindowCallback;
}

}  // namespace tavu
