/*
 * Moves preference values between a TPreferenceValues and the dialog's controls around one modal
 * run. RunPreferences drives it: FillPreferences writes the controls, the shortcut table is copied
 * to a local snapshot, and the dialog is shown. With mrOk, ReadPreferences overwrites the caller's
 * values; any other result leaves them untouched and puts the snapshot back. Filling and reading
 * mirror each other control by control, so a new preference needs a line in both.
 */
#include "settings/preferences_exchange.h"


#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_up_down.h"
#include "shortcuts/form_env.h"
#include "shortcuts/shortcut_table.h"
#include "support/number_text.h"

namespace tavu {

namespace {

constexpr int32_t kRotationSteps[4] = {90, 45, 30, 15};  // the items of ComboBoxRotDeg

// The search starts at 1 because item 0 doubles as the fallback: 30 gives item 2, while 90 and a
// step not in the list, such as 40, both give item 0.
int RotationItem(int32_t degrees) {
    for (int i = 1; i < 4; ++i) {
        if (kRotationSteps[i] == degrees) return i;
    }
    return 0;
}

// The set labels by column of the label page: brush, pattern, palette.
template <class Values>
auto& Labels(Values& v, int column) {
    // Returns a reference to the array itself, const or not as Values is, so one column mapping
    // serves both filling and reading.
    return column == 0 ? v.brushLabels : column == 1 ? v.patternLabels : v.paletteLabels;
}

}  // namespace

void FillPreferences(TFormEnv& f, const TPreferenceValues& v, bool documentOpen) {
    f.BeginProgramUpdate();
    f.CheckBoxThumb->SetChecked(v.thumbSave);
    f.CheckBoxThumbFolder->SetChecked(v.thumbFolder);
    f.EditFolderThumb->SetText(v.thumbFolderName);
    f.ComboBoxLong->SetText(IntToString(v.thumbWidth));
    f.CheckBoxText->SetChecked(v.textSave);
    f.CheckAutoSaveFolders();
    f.CheckBoxBackup->SetChecked(v.autoBackup);
    f.EditFolderBackup->SetText(v.autoBackupFolderName);
    f.CheckAutoSaveFolders();

    f.ComboBoxTail->SetItemIndex(v.tailMode);
    f.UpDownFrameMarginX->SetPosition(v.frameMarginX);
    f.UpDownFrameMarginY->SetPosition(v.frameMarginY);
    f.ComboBoxFrameMarginUnit->SetItemIndex(v.frameMarginUnit);
    f.CheckBoxSkipGrid->SetChecked(v.skipGridWhileSnapping);
    f.CheckBoxLock->SetChecked(v.fileLock);
    f.EditLockUser->SetText(v.fileLockUser);
    f.CheckBoxLock->SetEnabled(!documentOpen);
    f.EditLockUser->SetEnabled(!documentOpen);
    f.LabelLockUser->SetEnabled(!documentOpen);
    f.CheckBoxNavi->SetChecked(v.naviHighQuality);
    f.CheckBoxZoomCenter->SetChecked(v.zoomAtCentre);
    // The combo box holds an item number, not degrees, so the step is translated here and back
    // through kRotationSteps in ReadPreferences.
    f.ComboBoxRotDeg->SetItemIndex(RotationItem(v.viewRotationStep));
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 6; ++r) f.EditLabels[c][r]->SetText(Labels(v, c)[r]);
    }
    for (int i = 0; i < 14; ++i) f.EditLayer[i]->SetText(v.layerNames[i]);
    f.EndProgramUpdate();

    // Last, so that OK starts enabled exactly when nothing is wrong.
    f.ShowSelectedShortcut();
}

void ReadPreferences(const TFormEnv& f, TPreferenceValues& v) {
    v.thumbSave = f.CheckBoxThumb->Checked();
    v.thumbFolder = f.CheckBoxThumbFolder->Checked();
    v.thumbFolderName = f.EditFolderThumb->Text();
    // A text that is no number, the empty one included, leaves the long side as it was.
    if (int32_t width = 0; platform::ReadFieldInteger(f.ComboBoxLong->Text(), &width))
        v.thumbWidth = width < 1 ? 1 : width > 2048 ? 2048 : width;
    v.textSave = f.CheckBoxText->Checked();
    v.autoBackup = f.CheckBoxBackup->Checked();
    v.autoBackupFolderName = f.EditFolderBackup->Text();
    v.tailMode = f.ComboBoxTail->ItemIndex();
    v.frameMarginX = f.UpDownFrameMarginX->Position();
    v.frameMarginY = f.UpDownFrameMarginY->Position();
    v.frameMarginUnit = f.ComboBoxFrameMarginUnit->ItemIndex();
    v.skipGridWhileSnapping = f.CheckBoxSkipGrid->Checked();
    // Read even when a document is open: the disabled lock controls still hold what
    // FillPreferences put there.
    v.fileLock = f.CheckBoxLock->Checked();
    v.fileLockUser = f.EditLockUser->Text();
    v.naviHighQuality = f.CheckBoxNavi->Checked();
    v.zoomAtCentre = f.CheckBoxZoomCenter->Checked();
    const int rot = f.ComboBoxRotDeg->ItemIndex();
    // An index outside the four items, such as -1 for no selection, keeps the previous step
    // instead of reading past the table.
    if (rot >= 0 && rot < 4) v.viewRotationStep = kRotationSteps[rot];
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 6; ++r) Labels(v, c)[r] = f.EditLabels[c][r]->Text();
    }
    for (int i = 0; i < 14; ++i) v.layerNames[i] = f.EditLayer[i]->Text();
}

bool RunPreferences(TFormEnv& form, TPreferenceValues& values, bool documentOpen) {
    FillPreferences(form, values, documentOpen);
    ShortcutTable snapshot;
    // Must come before ShowModal, because the dialog edits the live table and the old keys could
    // not be recovered afterwards.
    SaveShortcutsTo(snapshot);
    if (form.ShowModal() == platform::mrOk) {
        ReadPreferences(form, values);
        return true;
    }
    // Every key change made in the dialog, a reset included, is undone.
    RestoreShortcutsFrom(snapshot);
    return false;
}

}  // namespace tavu
