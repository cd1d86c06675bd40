/*
 * Runs the modal dialog that edits how a CMangaSystem record binarises. EditBinarisation fills the
 * controls from the record, waits for the user, stores an accepted line count and then has
 * ApplyStyle store the style and resolution and build the screen. Both work on a CDither made from
 * the record and written back with StoreDither, so the record is the lasting state.
 */
#include "filter_dialogs/form_dither.h"

#include <string>

#include "document/manga_engine.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/dither.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "support/manga_system.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormDither* FormDither = nullptr;

TFormDither::TFormDither() : TForm("TFormDither", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormDither = this;
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(228, 122);
    LabelStyle = new TLabel(this, "LabelStyle");
    LabelStyle->SetBounds(8, 12, 50, 13);
    ComboBoxStyle = new TComboBox(this, "ComboBoxStyle");
    ComboBoxStyle->SetBounds(64, 8, 156, 21);
    LabelLine = new TLabel(this, "LabelLine");
    LabelLine->SetBounds(132, 40, 20, 13);
    ComboBoxHalftoneLine = new TComboBox(this, "ComboBoxHalftoneLine", TComboBoxStyle::DropDown);
    ComboBoxHalftoneLine->SetBounds(64, 36, 64, 21);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(58, 68, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(140, 68, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    // Has to follow the creation of the components, since the rows find them by name.
    ApplyFormTexts(this, kFormDitherTexts, kFormDitherTextCount);
    StatusBar->SetSimpleText(Utf8ToSjis(reinterpret_cast<const char*>(kFormDitherStatusText)));
    ComboBoxStyle->SetItemIndex(0);
    ComboBoxStyle->OnChange = [this](TObject* s) { ComboBoxStyleChange(s); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

void TFormDither::ComboBoxStyleChange(TObject*) {
    const bool halftone = ComboBoxStyle->ItemIndex() == CDither::kHalftone;
    ComboBoxHalftoneLine->SetEnabled(halftone);
    LabelLine->SetEnabled(halftone);
}

void TFormDither::ApplyStyle(CMangaSystem* settings, const CMangaEngine* document, bool force) {
    if (!settings) return;
    const int32_t style = ComboBoxStyle->ItemIndex();
    const int32_t dpi = document ? document->GetDpi() : 600;
    // Returns early only if halftone is both chosen and stored, at the same resolution: a stored
    // 600 against a 600 dpi document stops here, against a 350 dpi one it goes on. The line count
    // is not compared, so a caller that changed it must pass force.
    if (!force && style == CDither::kHalftone && settings->ditherStyle == CDither::kHalftone &&
        settings->ditherDpi == dpi)
        return;
    CWaitCursorScope wait;
    CDither dither = DitherFromSettings(*settings);
    dither.SetScreen(dither.GetLines(), dpi);
    dither.SetStyle(style);
    StoreDither(settings, dither);
    // The screen the record now asks for is built once here, under the wait cursor.
    ProgramDither(*settings);
}

bool TFormDither::EditBinarisation(CMangaSystem* settings, const CMangaEngine* document) {
    if (!settings) return false;
    // The item index doubles as the CDither style number, so the order of the list must not
    // change.
    ComboBoxStyle->SetItemIndex(settings->ditherStyle);
    ComboBoxHalftoneLine->SetText(std::to_string(settings->ditherLines));
    ComboBoxStyleChange(this);
    if (ShowModal() != mrOk) return false;
    int32_t lines = 0;
    // The count is stored before ApplyStyle runs because that method takes the lines from the
    // record. Text that is not a number leaves the old count, and the style is still applied.
    if (platform::ReadFieldInteger(ComboBoxHalftoneLine->Text(), &lines)) {
        CDither dither = DitherFromSettings(*settings);
        // A count outside the sane range is refused and the old one stays.
        if (dither.SetScreen(lines, document ? document->GetDpi() : 600)) StoreDither(settings, dither);
    }
    ApplyStyle(settings, document, true);
    return true;
}

}  // namespace tavu
