/*
 * Copies the flags into the ticks by index, shows the dialog, and writes the ticks back only on
 * mrOk.
 */
#include "settings/tab_settings_exchange.h"

#include "platform/forms_check_box.h"

namespace tavu {

bool RunTabSettings(TFormTab& form, bool (&tabHide)[kTabWindowCount]) {
    for (int i = 0; i < kTabWindowCount; ++i) form.Boxes(i)->SetChecked(tabHide[i]);
    if (form.ShowModal() != platform::mrOk) return false;
    for (int i = 0; i < kTabWindowCount; ++i) tabHide[i] = form.Boxes(i)->Checked();
    return true;
}

}  // namespace tavu
