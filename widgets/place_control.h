// Making a form's controls: a control is made and placed in one line, Place handing back the control
// whose bounds it set.
#pragma once

namespace tavu {

template <class T>
T* Place(T* control, int left, int top, int width, int height) {
    control->SetBounds(left, top, width, height);
    return control;
}

}  // namespace tavu
