// Placeholder for the straight stroke, whose body lives with the other commands and is not linked
// into this program yet: a weak definition that the command's own body replaces at link time;
// until then the tool does nothing and reports nothing changed.
#include "input/manga_event.h"

namespace tavu {

#define SORVEL_PENDING __attribute__((weak))

SORVEL_PENDING void CMangaEvent::CmdBrushStraight(platform::HWND, double, double, double, double) {}

#undef SORVEL_PENDING

}  // namespace tavu
