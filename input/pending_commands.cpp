// Placeholders for the editing commands whose bodies live with the other commands and are not
// linked into this program yet: the straight stroke, the gradient, panel division, the move and
// rotate commits and the stroke objects of vector layers. Each is a weak definition that the
// command's own body replaces at link time; until then the tool does nothing and reports nothing
// changed.
#include "input/manga_event.h"

namespace tavu {

#define SORVEL_PENDING __attribute__((weak))

SORVEL_PENDING void CMangaEvent::CmdBrushStraight(platform::HWND, double, double, double, double) {}

SORVEL_PENDING void CMangaEvent::CmdGradation(platform::HWND, int32_t, int32_t, int32_t, int32_t,
                                              TProgressCallback) {}

SORVEL_PENDING void CMangaEvent::CmdDivFrame(platform::HWND, int32_t, int32_t, int32_t, int32_t, bool) {}

SORVEL_PENDING uint32_t CMangaEvent::CmdCommitMove(platform::HWND, int32_t) {
    return 0;
}

SORVEL_PENDING uint32_t CMangaEvent::CmdMoveSelected(platform::HWND) {
    return 0;
}

SORVEL_PENDING uint32_t CMangaEvent::CmdRotateLayer(platform::HWND, double, double) {
    return 0;
}

SORVEL_PENDING void CMangaEvent::CmdAddBrush(platform::HWND, std::vector<CStrokePoint>&, uint32_t, uint8_t) {}

#undef SORVEL_PENDING

}  // namespace tavu
