/*
 * Builds the PSD save options dialog in code and turns its controls into a TPsdOptionChoices. The
 * constructor makes the controls and registers the English texts, then FormCreate restores the
 * kept combine choice. Callers run UpdateControls before showing the form, so that it matches the
 * active document, and read Choices after OK; SaveSettings is a separate call. Settings and
 * document are reached through PsdOptionHost, and either may be missing.
 */
#include "formats/images/form_psd_option.h"

#include "document/manga_engine.h"
#include "formats/images/form_psd_option_texts.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "support/config_file.h"
#include "widgets/english_interface.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

namespace {

// Does not own the form: the constructor sets it and the destructor clears it.
TFormPSDOption* g_psdOptionForm = nullptr;

const char* const kSection = "PSDOptionWindow";
const char* const kCombineKey = "LayerCombine";

}  // namespace

// One shared record, built on the first call and returned by reference, so the start code fills it
// by assigning through the result.
TPsdOptionHost& PsdOptionHost() {
    static TPsdOptionHost host;
    return host;
}

TFormPSDOption* FormPSDOption() {
    return g_psdOptionForm;
}

TFormPSDOption::TFormPSDOption() : TForm("TFormPSDOption", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(biSystemMenu);
    SetFormPosition(TPosition::ScreenCenter);
    // Wide enough for the longest caption in either language.
    SetClientSize(266, 180);
    // Made in the order the Tab key visits them.
    CheckBoxColor = Place(new TCheckBox(this, "CheckBoxColor"), 8, 84, 220, 17);
    CheckBoxCompress = Place(new TCheckBox(this, "CheckBoxCompress"), 8, 8, 204, 17);
    CheckBoxCombine = Place(new TCheckBox(this, "CheckBoxCombine"), 8, 32, 204, 17);
    LabelDepth = Place(new TLabel(this, "LabelDepth"), 24, 60, 56, 13);
    ComboBoxBpp = Place(new TComboBox(this, "ComboBoxBpp"), 102, 56, 158, 21);
    CheckBoxHalftone = Place(new TCheckBox(this, "CheckBoxHalftone"), 8, 108, 204, 17);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 50, 144, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 142, 144, 75, 25);
    // Comes after the controls are made, since the rows find them by component name.
    ApplyFormTexts(this, kFormPsdOptionTexts, kFormPsdOptionTextCount);
    CheckBoxCompress->SetChecked(true);
    CheckBoxCombine->SetChecked(true);
    CheckBoxCombine->OnClick = [this](TObject* s) { CheckBoxCombineClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    TEnglishWindow english;
    english.texts.assign(kFormPsdOptionEnglish, kFormPsdOptionEnglish + kFormPsdOptionEnglishCount);
    RegisterEnglishWindow("TFormPSDOption", std::move(english));
    // Same order as the Japanese items, because the rest of the class knows a depth only by its
    // index.
    RegisterEnglishItemList("TFormPSDOption", "ComboBoxBpp",
                            {kFormPsdOptionEnglishDepths[0], kFormPsdOptionEnglishDepths[1]});
    g_psdOptionForm = this;
}

TFormPSDOption::~TFormPSDOption() {
    // A newer form may already have registered itself: when a replacement is built before the old
    // form is destroyed, the old one must not clear the new one's pointer.
    if (g_psdOptionForm == this) g_psdOptionForm = nullptr;
    DestroyComponents();
}

void TFormPSDOption::FormCreate(TObject*) {
    ComboBoxBpp->SetItemIndex(0);
    bool combine = true;
    // Without a store or a kept value, the tick set by the constructor stays.
    if (const CConfigFile* config = PsdOptionHost().config; config && config->GetBool(kSection, kCombineKey, combine))
        CheckBoxCombine->SetChecked(combine);
}

void TFormPSDOption::FormActivate(TObject*) {
    if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormPSDOption::CheckBoxCombineClick(TObject*) { UpdateControls(); }

void TFormPSDOption::UpdateControls() {
    const TPsdOptionHost& host = PsdOptionHost();
    const CMangaEngine* document = host.activeDocument ? host.activeDocument() : nullptr;
    if (!document) return;
    const bool combine = CheckBoxCombine->Checked();
    LabelDepth->SetEnabled(combine);
    ComboBoxBpp->SetEnabled(combine);
    // Runs on every call with combine ticked, so it replaces a depth the user picked: clearing and
    // ticking the box again returns to the document's own. A required depth of 8 gives index 1,
    // any other gives 0.
    if (combine) ComboBoxBpp->SetItemIndex(document->GetRequiredDepth() == 8 ? 1 : 0);
    CheckBoxHalftone->SetEnabled(document->HasHalftoneLayer());
}

// Keeps the combine choice alone; the other boxes start from the constructor's state in the next
// run.
void TFormPSDOption::SaveSettings() {
    if (CConfigFile* config = PsdOptionHost().config) config->SetBool(kSection, kCombineKey, CheckBoxCombine->Checked());
}

TPsdOptionChoices TFormPSDOption::Choices() const {
    TPsdOptionChoices c;
    c.compress = CheckBoxCompress->Checked();
    c.forceColour = CheckBoxColor->Checked();
    c.ignoreHalftone = CheckBoxHalftone->Checked();
    c.combine = CheckBoxCombine->Checked();
    // Anything but index 1, also an empty selection (-1), counts as 32-bit colour.
    c.depthIndex = ComboBoxBpp->ItemIndex() == 1 ? 1 : 0;
    return c;
}

}  // namespace tavu
