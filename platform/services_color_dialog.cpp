/*
 * Runs Qt's colour dialog around a table of 16 custom colours shared by the whole process. The
 * table is copied into Qt before the dialog opens and read back once it closes. Queued scripted
 * answers are used up first, in order, and no dialog is created for them.
 */
#include "platform/services_color_dialog.h"

#include <QColorDialog>
#include <array>
#include <deque>

#include "platform/color_ref.h"
#include "platform/forms_form.h"

namespace platform {

namespace {

std::array<uint32_t, 16>& Custom() {
    static std::array<uint32_t, 16> colours{};
    return colours;
}

std::deque<TScriptedColorAnswer>& ScriptedColorAnswers() {
    static std::deque<TScriptedColorAnswer> q;
    return q;
}

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor FromRef(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
}  // namespace

uint32_t CustomColor(int index) {
    return index >= 0 && index < 16 ? Custom()[size_t(index)] : 0;
}

// An index outside 0 to 15 is ignored, so a scripted answer with customIndex -1 stores nothing.
void SetCustomColor(int index, uint32_t colorref) {
    if (index >= 0 && index < 16) Custom()[size_t(index)] = colorref & 0xFFFFFF;
}

void PushScriptedColorAnswer(const TScriptedColorAnswer& answer) {
    ScriptedColorAnswers().push_back(answer);
}

bool ChooseColorDialog(TForm* owner, uint32_t& colorref) {
    if (!ScriptedColorAnswers().empty()) {
        const TScriptedColorAnswer a = ScriptedColorAnswers().front();
        ScriptedColorAnswers().pop_front();
        if (!a.ok) return false;
        SetCustomColor(a.customIndex, a.colorref);
        colorref = a.colorref & 0xFFFFFF;
        return true;
    }
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, FromRef(Custom()[size_t(i)]));
    QColorDialog dialog(FromRef(colorref), owner ? owner->WindowWidget() : nullptr);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Read back before the result is tested, so custom colours defined in a dialog that is then
    // cancelled are kept.
    for (int i = 0; i < 16; ++i) Custom()[size_t(i)] = ColorRefOf(QColorDialog::customColor(i));
    if (!ok) return false;
    colorref = ColorRefOf(dialog.selectedColor());
    return true;
}

}  // namespace platform
