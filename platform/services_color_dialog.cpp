#include "platform/services_color_dialog.h"

#include <QColorDialog>
#include <array>
#include <deque>

#include "platform/forms_form.h"

namespace platform {

namespace {

std::array<uint32_t, 16>& Custom() {
    static std::array<uint32_t, 16> colours{};
    return colours;
}

std::deque<TScriptedColorAnswer>& Scripted() {
    static std::deque<TScriptedColorAnswer> q;
    return q;
}

QColor FromRef(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
uint32_t ToRef(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace

uint32_t CustomColor(int index) {
    return index >= 0 && index < 16 ? Custom()[size_t(index)] : 0;
}

void SetCustomColor(int index, uint32_t colorref) {
    if (index >= 0 && index < 16) Custom()[size_t(index)] = colorref & 0xFFFFFF;
}

void PushScriptedColorAnswer(const TScriptedColorAnswer& answer) {
    Scripted().push_back(answer);
}

bool ChooseColorDialog(TForm* owner, uint32_t& colorref) {
    if (!Scripted().empty()) {
        const TScriptedColorAnswer a = Scripted().front();
        Scripted().pop_front();
        if (!a.ok) return false;
        SetCustomColor(a.customIndex, a.colorref);
        colorref = a.colorref & 0xFFFFFF;
        return true;
    }
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, FromRef(Custom()[size_t(i)]));
    QColorDialog dialog(FromRef(colorref), owner ? owner->WindowWidget() : nullptr);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < 16; ++i) Custom()[size_t(i)] = ToRef(QColorDialog::customColor(i));
    if (!ok) return false;
    colorref = ToRef(dialog.selectedColor());
    return true;
}

}  // namespace platform
