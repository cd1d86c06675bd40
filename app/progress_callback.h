// The program's progress callback, handed by commands to every long operation.
#pragma once

#include "image/progress.h"

namespace tavu {

// The callback answers whether the running operation may go on. No progress window is shown yet,
// so nothing can be cancelled: it always answers true.
TProgressCallback GetProgressCallback();

}  // namespace tavu
