// Lets the windows answer while a long operation runs: every waiting message, input included, is
// handled before this returns. Handlers of the program may run (and re-enter) inside it; its caller,
// the progress pump, guards against that with the progress window's state.
#pragma once

namespace tavu {

void PumpMessages();

}  // namespace tavu
