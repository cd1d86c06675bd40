/*
 * Reads the text of an edit box as a number through the platform's field readers; the edit must
 * not be null.
 */
#include "panels/scene3d_editor/edit_number.h"

#include "platform/field_number.h"
#include "platform/forms_edit.h"

namespace tavu {

bool ReadEditReal(const platform::TEdit* edit, double* value) {
    return platform::ReadFieldReal(edit->Text(), value);
}

bool ReadEditInteger(const platform::TEdit* edit, int64_t* value) {
    return platform::ReadFieldInteger(edit->Text(), value);
}

}  // namespace tavu
