#include "panels/scene3d_editor/edit_number.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/forms_edit.h"

namespace tavu {

namespace {

template <class T>
bool ReadWhole(const platform::TEdit* edit, T* value) {
    const std::string text = edit->Text();
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // A leading plus is a plain number too.
    if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
    T v{};
    const auto result = std::from_chars(first, last, v);
    if (result.ec != std::errc() || result.ptr != last) return false;
    *value = v;
    return true;
}

}  // namespace

bool ReadEditReal(const platform::TEdit* edit, double* value) {
    double v = 0;
    if (!ReadWhole(edit, &v) || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ReadEditInteger(const platform::TEdit* edit, int64_t* value) { return ReadWhole(edit, value); }

}  // namespace tavu
