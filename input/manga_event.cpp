#include "input/manga_event.h"

#include "support/key_down.h"
#include "view/manga_view.h"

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

double CMangaEvent::GetViewRotation() const {
    return view && view->info ? view->info->angle : 0.0;
}

void CMangaEvent::CanvasToView(double x, double y, double* wx, double* wy) const {
    if (view && view->info) {
        view->info->CanvasToView(x, y, wx, wy);
    } else {
        *wx = x;
        *wy = y;
    }
}

}  // namespace tavu
