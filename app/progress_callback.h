// The program's progress callback, handed by commands to every long operation.
#pragma once

#include "image/progress.h"

namespace tavu {

// The callback drives the progress window (app/progress_window.h) and answers whether the running
// operation may go on: false once the user pressed Cancel. Without the window it answers true.
TProgressCallback GetProgressCallback();

}  // namespace tavu
