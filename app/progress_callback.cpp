#include "app/progress_callback.h"

namespace tavu {

namespace {

bool ProgressWindowCallback(TProgressInfo) {
    return true;
}

}  // namespace

TProgressCallback GetProgressCallback() {
    return &ProgressWindowCallback;
}

}  // namespace tavu
