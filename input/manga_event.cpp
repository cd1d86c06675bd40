#include "input/manga_event.h"

#include "support/key_down.h"

namespace tavu {

CMangaEvent::CMangaEvent() : keyState_(new CMangaKeyState(&keySequence_)) {
    Reset(true);
}

CMangaEvent::~CMangaEvent() {
    delete keyState_;
}

void CMangaEvent::Reset(bool clearKeys) {
    if (clearKeys) keySequence_.Clear();
}

void CMangaEvent::ResyncKeys() {
    keySequence_.Clear();
}

uint32_t CMangaEvent::KeyDown(platform::HWND, uint16_t key) {
    keySequence_.KeyDown(key);  // a repeated key-down of a held key is not recorded again
    return 0;
}

uint32_t CMangaEvent::KeyUp(platform::HWND, uint16_t key) {
    if (!keySequence_.KeyUp(key)) return 0;
    if (NoShortcutKeyDown()) keySequence_.Clear();
    return 0;
}

// The view does not turn, zoom or scroll its canvas yet: canvas pixels are window pixels.
double CMangaEvent::GetViewRotation() const {
    return 0.0;
}

void CMangaEvent::CanvasToView(double x, double y, double* wx, double* wy) const {
    *wx = x;
    *wy = y;
}

}  // namespace tavu
