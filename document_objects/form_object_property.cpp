/*
 * Lets the user edit a vector object's name, opacity, fill colour, antialiasing, line width and
 * corner rounding, and shows changes in the document while the dialog is open. LoadFromObject must
 * come first: it fills the controls, remembers the object as target and copies its properties to
 * backupProp. Handlers for user input then update the control state and mostly end in
 * PreviewOnCurrentObject, which has StoreToProp write the settings into the live object and
 * redraws the document. The object is therefore changed before OK, and backupProp is what can undo
 * it. The name is only shown here; StoreToProp does not write it.
 */
#include "document_objects/form_object_property.h"

#include <algorithm>
#include <iterator>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/object_dialog_host.h"
#include "image/pixel_value.h"
#include "image/safe_math.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/gdi_device_context.h"
#include "platform/services_color_dialog.h"
#include "vector/manga_vector.h"
#include "widgets/form_texts.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

// Points to the instance built last and does not own it.
TFormObjectProperty* FormObjectProperty = nullptr;

namespace {

// clang-format off
const TFormTextRow kFormObjectPropertyTexts[] = {
    {"", u8"オブジェクト プロパティ", nullptr},
    {"LabelName", u8"名前", nullptr},
    {"LabelOpaque", u8"不透明度", nullptr},
    {"LabelAlpha", u8"100%", nullptr},
    {"LabelColor", u8"塗りの色", nullptr},
    {"CheckBoxAA", u8"アンチエイリアシング", nullptr},
    {"GroupBox", u8"形状", nullptr},
    {"LabelLineWidth", u8"線幅", nullptr},
    {"EditLineWidth", u8"1", nullptr},
    {"ComboBoxWidth", u8"", u8"pixel\ncm\ninch"},
    {"CheckBoxRound", u8"丸める", nullptr},
    {"LabelFillRoundRate", u8"曲率", nullptr},
    {"ComboBoxFillRound", u8"100", u8"100\n80\n60\n40\n20"},
    {"LabelFillRoundRatePercent", u8"%", nullptr},
};
// clang-format on

}  // namespace

TFormObjectProperty::TFormObjectProperty()
    : TForm("TFormObjectProperty", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(267, 217);
    LabelName = Place(new TLabel(this, "LabelName"), 8, 12, 60, 13);
    EditName = Place(new TEdit(this, "EditName"), 72, 8, 185, 21);
    LabelOpaque = Place(new TLabel(this, "LabelOpaque"), 8, 40, 60, 13);
    PaintBoxAlpha = Place(new TPaintBox(this, "PaintBoxAlpha"), 72, 36, 145, 21);
    // The paint box only marks the slider's rectangle. Hidden and disabled, it leaves the mouse to
    // the form, whose handlers drive alphaBar.
    PaintBoxAlpha->SetEnabled(false);
    PaintBoxAlpha->SetVisible(false);
    LabelAlpha = Place(new TLabel(this, "LabelAlpha"), 222, 40, 40, 13);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 72, 64, 21, 21);
    LabelColor = Place(new TLabel(this, "LabelColor"), 100, 68, 80, 13);
    CheckBoxAA = Place(new TCheckBox(this, "CheckBoxAA"), 8, 92, 200, 17);
    GroupBox = Place(new TGroupBox(this, "GroupBox"), 8, 114, 251, 64);
    LabelLineWidth = Place(new TLabel(this, "LabelLineWidth"), 16, 134, 40, 13);
    // The fields stand clear of their labels in either language.
    EditLineWidth = Place(new TEdit(this, "EditLineWidth"), 84, 130, 60, 21);
    UpDownLineWidth = Place(new TUpDown(this, "UpDownLineWidth"), 144, 130, 16, 21);
    // The selected index is compared with kUnitPixel, so the order of the items in the text table
    // has to agree with the unit constants.
    ComboBoxWidth =
        Place(new TComboBox(this, "ComboBoxWidth", TComboBoxStyle::DropDownList), 164, 130, 70, 21);
    CheckBoxRound = Place(new TCheckBox(this, "CheckBoxRound"), 16, 156, 64, 17);
    LabelFillRoundRate = Place(new TLabel(this, "LabelFillRoundRate"), 84, 158, 30, 13);
    ComboBoxFillRound =
        Place(new TComboBox(this, "ComboBoxFillRound", TComboBoxStyle::DropDown), 150, 154, 56, 21);
    UpDownFillRound = Place(new TUpDown(this, "UpDownFillRound"), 206, 154, 16, 21);
    LabelFillRoundRatePercent = Place(new TLabel(this, "LabelFillRoundRatePercent"), 226, 158, 12, 13);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 104, 186, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 184, 186, 75, 25);
    ApplyFormTexts(this, kFormObjectPropertyTexts, int(std::size(kFormObjectPropertyTexts)));
    CheckBoxAA->SetChecked(true);
    UpDownLineWidth->SetMax(20000);
    // Half way up the range, so that both arrows have room to move. The position is not the width:
    // UpDownLineWidthClick steps the number in the edit field instead.
    UpDownLineWidth->SetPosition(10000);
    UpDownFillRound->SetMin(0);
    UpDownFillRound->SetMax(100);
    UpDownFillRound->SetIncrement(5);
    // The rate now lives in two places, as the up-down's position and as the combo box text.
    // StoreToProp brings them together before it reads the rate.
    UpDownFillRound->SetAssociate(ComboBoxFillRound);
    UpDownFillRound->SetPosition(100);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxMouseDown(s, b, sh, x, y);
    };
    CheckBoxAA->OnClick = [this](TObject* s) { CheckBoxAAClick(s); };
    EditLineWidth->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditLineWidthKeyUp(s, k, sh); };
    ComboBoxWidth->OnSelect = [this](TObject* s) { ComboBoxWidthSelect(s); };
    UpDownLineWidth->OnClick = [this](TObject* s, TUDBtnType b) { UpDownLineWidthClick(s, b); };
    CheckBoxRound->OnClick = [this](TObject* s) { CheckBoxRoundClick(s); };
    ComboBoxFillRound->OnSelect = [this](TObject* s) { ComboBoxFillRoundSelect(s); };
    ComboBoxFillRound->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        ComboBoxFillRoundKeyUp(s, k, sh);
    };
    UpDownFillRound->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        UpDownFillRoundMouseDown(s, b, sh, x, y);
    };
    // Called directly so that the slider and the line width fields are ready as soon as the
    // constructor returns. When OnCreate fires as well, the guard in FormCreate makes that call do
    // nothing.
    FormCreate(this);
    FormObjectProperty = this;
}

TFormObjectProperty::~TFormObjectProperty() {
    // If a newer instance has taken over the pointer, destroying the older one leaves it alone.
    if (FormObjectProperty == this) FormObjectProperty = nullptr;
    // Done in the destructor's body, while the members that the controls' handlers reach through
    // this still exist.
    DestroyComponents();
}

int32_t TFormObjectProperty::Dpi() const {
    CMangaEngine* doc = ActiveDocument();
    // Without a document 600 dpi stands in, so that converting between pixels, centimetres and
    // inches still has a resolution to work with.
    return doc ? doc->GetDpi() : 600;
}

void TFormObjectProperty::FormCreate(TObject*) {
    // An attached width field means setup is done. A second pass would add another thumb to the
    // slider and reset the colour.
    if (lineWidth.widthEdit) return;
    lineWidth.Attach(EditLineWidth, ComboBoxWidth, nullptr, nullptr);
    fillColor = 0xFFFFFFFF;
    swatch.Resize(PaintBox->Width(), PaintBox->Height());
    // The bounds are in form coordinates, so the form's mouse handlers can pass x and y on
    // unchanged.
    alphaBar.SetBounds(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    alphaBar.SetRange(0, 255);
    alphaBar.AddThumb(0);
}

void TFormObjectProperty::LoadFromObject(CMangaVector& object) {
    // Filling the controls can fire their handlers. The flag keeps PreviewOnCurrentObject from
    // writing half-filled controls back into the object.
    loading = true;
    // Kept as a plain pointer after this call, so the object has to stay alive for as long as
    // previews can happen.
    target = &object;
    backupProp = object.prop;
    const TMangaVectorProp& p = object.prop;
    // The object's own document decides the resolution; the active one is asked only for an object
    // without an owner.
    const int32_t dpi = object.owner ? object.owner->GetDpi() : Dpi();
    ComboBoxWidth->SetItemIndex(kUnitPixel);
    lineWidth.SetWidth(kUnitPixel, p.lineWidth, dpi);
    EditName->SetText(object.GetName());
    alphaBar.SetValue(0, p.alpha);
    // A plain rectangle gets no choice of antialiasing. Once its corners are rounded the choice
    // opens up, below for a loaded object and in CheckBoxRoundClick for a change by the user.
    CheckBoxAA->SetEnabled(p.kind != TMangaVectorProp::kRect);
    CheckBoxAA->SetChecked(p.aa);
    fillColor = p.color;
    const bool width = p.HasLineWidth();
    EditLineWidth->SetEnabled(width);
    LabelLineWidth->SetEnabled(width);
    ComboBoxWidth->SetEnabled(width);
    UpDownLineWidth->SetEnabled(width);
    const bool round = p.HasRoundCorners();
    CheckBoxRound->SetEnabled(round);
    // A kind without round corners shows the box unticked even if its block has the flag set.
    // StoreToProp then leaves that flag as it is, because the box is disabled.
    CheckBoxRound->SetChecked(round && p.round);
    if (CheckBoxRound->Checked() && !CheckBoxAA->Enabled()) CheckBoxAA->SetEnabled(true);
    LabelFillRoundRate->SetEnabled(round);
    ComboBoxFillRound->SetEnabled(round);
    UpDownFillRound->SetEnabled(round);
    LabelFillRoundRatePercent->SetEnabled(round);
    // The rate is stored as a fraction and shown as a whole percentage: 0.6 gives 60, and 0.125
    // gives 12.5, rounded to 13.
    UpDownFillRound->SetPosition(std::clamp(TruncToInt32(RoundHalfAway(p.roundRate * 100)), 0, 100));
    loading = false;
}

void TFormObjectProperty::StoreToProp(TMangaVectorProp& prop) {
    prop.alpha = uint8_t(std::clamp(TruncToInt32(alphaBar.GetValue(0)), 0, 255));
    prop.aa = CheckBoxAA->Checked();
    prop.color = fillColor;
    // Widths entered in centimetres or inches rarely fall on whole pixels: 236.22 is stored as
    // 236. The lower limit turns 0.3, which rounds to 0, into 1.
    if (prop.HasLineWidth()) prop.lineWidth = std::max(1, TruncToInt32(RoundHalfAway(lineWidth.widthPixels)));
    // LoadFromObject enables the box only for kinds with round corners, so other kinds keep their
    // stored rounding and rate.
    if (CheckBoxRound->Enabled()) {
        prop.round = CheckBoxRound->Checked();
        // The combo box may hold a typed rate the up-down has not taken yet.
        double typed = 0;
        // Only a number from 0 to 100 is taken, cut to a whole percentage: 62.7 becomes 62 and is
        // stored as 0.62. For anything else, such as 150 or an empty field, the last position
        // counts.
        if (platform::ReadFieldReal(ComboBoxFillRound->Text(), &typed) && typed >= 0 && typed <= 100)
            UpDownFillRound->SetPosition(TruncToInt32(typed));
        prop.roundRate = UpDownFillRound->Position() * 0.01;
    }
}

void TFormObjectProperty::PreviewOnCurrentObject() {
    if (loading || !ActiveDocument()) return;
    // The loaded object comes first. Before any load, the current object of the active layer is
    // used, and without one nothing is written or redrawn.
    CMangaVector* object = target;
    if (!object) {
        CMangaLayer* layer = ActiveDocument()->GetActiveLayer();
        object = layer ? layer->objects.GetCurrent() : nullptr;
    }
    if (!object) return;
    StoreToProp(object->prop);
    RedrawActiveDocument();
}

// Draws straight to the form's window, so mouse handlers can call it at once without waiting for a
// paint message. If no device context is available, the percentage label is still updated.
void TFormObjectProperty::PaintControls() {
    if (auto dc = GetWindowDC(this)) {
        if (swatch.pixels) {
            swatch.Fill(fillColor);
            dc->DrawPixels(PaintBox->Left(), PaintBox->Top(), swatch.pixels, swatch.width, swatch.height, swatch.width);
        }
        alphaBar.Render();
        if (alphaBar.view.pixels)
            dc->DrawPixels(alphaBar.bounds.x, alphaBar.bounds.y, alphaBar.view.pixels, alphaBar.view.width,
                           alphaBar.view.height, alphaBar.view.width);
    }
    // The 0 to 255 value becomes a rounded percentage: 128 gives 50.2 and shows 50%, and only
    // values from 254 up show 100%.
    const int percent = TruncToInt32(RoundHalfAway(TruncToInt32(alphaBar.GetValue(0)) * 100.0 / 255));
    const std::string caption = std::to_string(percent) + "%";
    // Setting the caption only when it differs avoids needless label repaints during a drag, and
    // keeps a paint from causing another one.
    if (LabelAlpha->Caption() != caption) LabelAlpha->SetCaption(caption);
}

void TFormObjectProperty::FormPaint(TObject*) {
    PaintControls();
}

void TFormObjectProperty::FormActivate(TObject*) {
    // With the whole name selected, typing replaces it straight away.
    EditName->SetFocus();
    EditName->SelectAll();
}

void TFormObjectProperty::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    uint32_t colorref = fillColor & 0x00FFFFFFu;
    // The colour dialog works with Windows COLORREF values, which hold red in the low byte, while
    // fillColor holds it above green and blue. 0xFFFF8000 thus goes in as 0x000080FF, and the
    // second swap turns the answer round again.
    SwapRedBlue(colorref);
    if (ChooseColorDialog(this, colorref)) {
        SwapRedBlue(colorref);
        // A chosen colour is always fully opaque. Cancelling skips this, so fillColor keeps its
        // old top byte.
        fillColor = (colorref & 0x00FFFFFFu) | 0xFF000000u;
    }
    PaintControls();
    PreviewOnCurrentObject();
}

void TFormObjectProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    alphaBar.MouseDown(x, y);
    PaintControls();
}

void TFormObjectProperty::FormMouseMove(TObject*, TShiftState, int x, int y) {
    alphaBar.MouseMove(x, y);
    PaintControls();
}

void TFormObjectProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    alphaBar.MouseUp();
    PaintControls();
    // Only the release previews, so a drag redraws the document once and not at every mouse move.
    PreviewOnCurrentObject();
}

void TFormObjectProperty::CheckBoxAAClick(TObject*) {
    PreviewOnCurrentObject();
}

void TFormObjectProperty::EditLineWidthKeyUp(TObject*, uint16_t&, TShiftState) {
    // Handled on key up, when the field already contains the typed character.
    lineWidth.OnWidthEdit(Dpi());
    PreviewOnCurrentObject();
}

void TFormObjectProperty::ComboBoxWidthSelect(TObject*) {
    lineWidth.OnWidthUnitChange(Dpi());
    // The arrows step by one pixel, so they work only while the unit is pixels and the object has
    // a line width at all.
    UpDownLineWidth->SetEnabled(ComboBoxWidth->ItemIndex() == kUnitPixel && EditLineWidth->Enabled());
}

void TFormObjectProperty::UpDownLineWidthClick(TObject*, TUDBtnType button) {
    if (ComboBoxWidth->ItemIndex() != kUnitPixel) return;
    double value = 0;
    // A fraction such as 2.5, or text that is no number, is left as typed. Whole numbers step by
    // one and stop at 1, so 5 goes to 6 or 4 and 1 stays 1 on the way down.
    if (!platform::ReadFieldReal(EditLineWidth->Text(), &value) || value != double(int32_t(value))) return;
    const int32_t width = std::max(1, int32_t(value) + (button == btNext ? 1 : -1));
    EditLineWidth->SetText(std::to_string(width));
    // In pixels the number is the width itself, so it is set without any conversion by resolution.
    if (ActiveDocument()) lineWidth.widthPixels = width;
    PreviewOnCurrentObject();
}

void TFormObjectProperty::CheckBoxRoundClick(TObject*) {
    // Skipped during loading, where an ellipse or another kind with the box unticked would
    // otherwise lose its antialiasing choice; LoadFromObject sets that state itself.
    if (!loading) CheckBoxAA->SetEnabled(CheckBoxRound->Checked());
    PreviewOnCurrentObject();
}

void TFormObjectProperty::ComboBoxFillRoundSelect(TObject*) {
    const int i = ComboBoxFillRound->ItemIndex();
    // Follows the list 100, 80, 60, 40, 20: index 2 gives 60. A change to the items in the text
    // table needs a change here. An index below 0 means nothing is selected.
    if (i >= 0) UpDownFillRound->SetPosition(100 - 20 * i);
    // Picking a rate implies that rounding is wanted, so the box is ticked for the user; the
    // up-down's arrows do the same.
    CheckBoxRound->SetChecked(true);
    PreviewOnCurrentObject();
}

void TFormObjectProperty::ComboBoxFillRoundKeyUp(TObject*, uint16_t&, TShiftState) {
    // The typed rate is not read here but in StoreToProp, which the preview calls. Typing alone
    // does not tick the rounding box.
    PreviewOnCurrentObject();
}

void TFormObjectProperty::UpDownFillRoundMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    CheckBoxRound->SetChecked(true);
    PreviewOnCurrentObject();
}

}  // namespace tavu
