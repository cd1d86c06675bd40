// Small helpers the command dialogs share: placing a control (widgets/place_control.h), applying a
// text table, drawing a picture onto a form, making a dialog once (owned by the application, which
// destroys it at exit).
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "platform/app_application.h"
#include "platform/gdi_device_context.h"
#include "widgets/form_texts.h"
#include "widgets/place_control.h"

namespace tavu {

template <size_t N>
void ApplyTexts(platform::TForm* form, const TFormTextRow (&rows)[N]) {
    ApplyFormTexts(form, rows, int(N));
}

inline void DrawImageAt(platform::TForm* form, const CImage32& image, int x, int y) {
    if (!image.pixels) return;
    if (auto dc = platform::GetWindowDC(form))
        dc->DrawPixels(x, y, image.pixels, image.width, image.height, image.width);
}

// The form of the slot, made by the application on first use; the form's destructor clears the slot.
template <class T>
T& FormOnce(T*& slot) {
    if (!slot) slot = platform::Application().CreateForm<T>();
    return *slot;
}

}  // namespace tavu
