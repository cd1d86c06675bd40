// The program's progress callback, handed by commands to every long operation.
#pragma once

#include "support/progress.h"

namespace tavu {

// Answers false once the user has cancelled the running operation, true otherwise. Until the
// progress window exists nothing can be cancelled, so the callback always answers true.
TProgressCallback GetProgressCallback();

}  // namespace tavu
