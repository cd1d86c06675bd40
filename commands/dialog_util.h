// Small helpers the command dialogs share: placing a control (widgets/place_control.h), applying a
// text table, drawing a picture onto a form, making a dialog once (owned by the application, which
// destroys it at exit), and reading a whole edit text as a number.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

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

// The whole text as a decimal integer or a real; false for anything else (no exception leaves).
inline bool ParseWholeInt(const std::string& text, int32_t* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
    *out = int32_t(v);
    return true;
}

inline bool ParseWholeReal(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace tavu
