/*
 * Builds two dialogs for adding an object: one takes a rectangle's position and size, the other a
 * star or gear shape's diameter, roundness and corner count, with a live preview. Typed lengths
 * pass through CUnitSizeEdit objects, which hold them in pixels at the dialog's dpi. Each
 * constructor makes the controls, applies their texts, connects the handlers and then calls
 * FormCreate itself, so a dialog has usable values as soon as it exists. The rectangle is checked
 * when OK is clicked, the polygon when GetShapeParams is called.
 */
#include "document_objects/form_object_add.h"

#include <iterator>

#include "document_objects/place_row_texts.h"
#include "image/poly_fill.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_page_control.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "vector/shape.h"
#include "widgets/form_texts.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

TFormObjectAdd* FormObjectAdd = nullptr;
TFormObjectAddPolygon* FormObjectAddPolygon = nullptr;

namespace {

// clang-format off
const TFormTextRow kAddTexts[] = {
    {"", u8"オブジェクトの追加", nullptr},
    {"TabSheet", u8"矩形", nullptr},
    {"LabelPos", u8"位置", nullptr},
    {"ComboBoxPos", u8"", u8"位置指定\n表示中心\nキャンバス中心"},
    {"LabelSize", u8"サイズ", nullptr},
    {"LabelW", u8"幅", nullptr},
    {"EditW", u8"100", nullptr},
    {"ComboBoxW", u8"", u8"pixel\ncm\ninch"},
    {"LabelH", u8"高さ", nullptr},
    {"EditH", u8"100", nullptr},
    {"ComboBoxH", u8"", u8"pixel\ncm\ninch"},
};
// The starting texts repeat values set in code: EditR's 100 is the diameter given in FormCreate,
// while LabelPer's 50% and EditNum's 5 are the positions the constructor gives TrackBar and
// UpDown. Change them together.
const TFormTextRow kPolygonTexts[] = {
    {"", u8"多角形", nullptr},
    {"TabSheetGear", u8"歯車", nullptr},
    {"LabelR", u8"直径", nullptr},
    {"EditR", u8"100", nullptr},
    {"ComboBox", u8"", u8"pixel\ncm\ninch"},
    {"LabelRound", u8"丸み", nullptr},
    {"LabelPer", u8"50%", nullptr},
    {"LabelNum", u8"角数", nullptr},
    {"EditNum", u8"5", nullptr},
};
// clang-format on

}  // namespace

TFormObjectAdd::TFormObjectAdd() : TForm("TFormObjectAdd", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // The fields stand clear of their labels in either language.
    SetClientSize(244, 254);
    PageControl = Place(new TPageControl(this, "PageControl"), 4, 4, 236, 208);
    TabSheet = new TTabSheet(PageControl, "TabSheet");
    LabelPos = Place(new TLabel(TabSheet, "LabelPos"), 8, 8, 60, 13);
    ComboBoxPos = Place(new TComboBox(TabSheet, "ComboBoxPos", TComboBoxStyle::DropDownList), 72, 4, 144, 21);
    const TUnitRowPlace place{16, 12, 62, 78, 144, 74};
    // The position rows and the size rows are laid out from two separate places, so that each pair
    // lines up within itself; the rows of a pair are 28 pixels apart.
    AddUnitRow(TabSheet, place, 32, "LabelX", &LabelX, "EditX", &EditX, "ComboBoxX", &ComboBoxX);
    AddUnitRow(TabSheet, place, 60, "LabelY", &LabelY, "EditY", &EditY, "ComboBoxY", &ComboBoxY);
    LabelSize = Place(new TLabel(TabSheet, "LabelSize"), 8, 96, 60, 13);
    const TUnitRowPlace size{16, 20, 62, 78, 144, 74};
    AddUnitRow(TabSheet, size, 116, "LabelW", &LabelW, "EditW", &EditW, "ComboBoxW", &ComboBoxW);
    AddUnitRow(TabSheet, size, 144, "LabelH", &LabelH, "EditH", &EditH, "ComboBoxH", &ComboBoxH);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 80, 220, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 162, 220, 75, 25);
    ApplyFormTexts(this, kAddTexts, int(std::size(kAddTexts)));
    ApplyFormTexts(this, kPlaceRowTexts, kPlaceRowTextCount);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    EditX->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditXKeyUp(s, k, sh); };
    EditY->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditYKeyUp(s, k, sh); };
    EditW->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditWKeyUp(s, k, sh); };
    EditH->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditHKeyUp(s, k, sh); };
    ComboBoxX->OnSelect = [this](TObject* s) { ComboBoxXSelect(s); };
    ComboBoxY->OnSelect = [this](TObject* s) { ComboBoxYSelect(s); };
    ComboBoxW->OnSelect = [this](TObject* s) { ComboBoxWSelect(s); };
    ComboBoxH->OnSelect = [this](TObject* s) { ComboBoxHSelect(s); };
    ComboBoxPos->OnSelect = [this](TObject* s) { ComboBoxPosSelect(s); };
    BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
    // Must follow ApplyFormTexts: the items of ComboBoxPos come from the text table, and
    // FormCreate selects one of them by index.
    FormCreate(this);
    FormObjectAdd = this;
}

TFormObjectAdd::~TFormObjectAdd() {
    // A later dialog may have taken the global pointer over, and then it has to stay.
    if (FormObjectAdd == this) FormObjectAdd = nullptr;
    DestroyComponents();
}

void TFormObjectAdd::FormCreate(TObject*) {
    // The constructor has already run this once. When OnCreate calls it again, the attached edit
    // ends it here, so values set in between are not put back to their defaults.
    if (position.widthEdit) return;
    dpi = 600;
    position.Attach(EditX, ComboBoxX, EditY, ComboBoxY);
    size.Attach(EditW, ComboBoxW, EditH, ComboBoxH);
    position.SetSize(kUnitPixel, kUnitPixel, 0, 0, dpi);
    size.SetSize(kUnitPixel, kUnitPixel, 100, 100, dpi);
    // Index 1 is the centre of the view, so the dialog starts with the X and Y fields disabled.
    ComboBoxPos->SetItemIndex(1);
    UpdatePositionControls();
}

// Brings both pairs of fields to the new resolution and then keeps it, because every later key
// release or unit choice converts with dpi. One inch, for example, is 600 pixels at 600 dpi but
// 350 at 350 dpi.
void TFormObjectAdd::SetDpi(int32_t resolution) {
    position.RefreshTexts(resolution);
    size.RefreshTexts(resolution);
    dpi = resolution;
}

void TFormObjectAdd::UpdatePositionControls() {
    // Only item 0 of the list takes a typed position; the two centred choices need no X or Y.
    // Reordering the items in kAddTexts would break this test.
    const bool typed = ComboBoxPos->ItemIndex() == 0;
    // The casts give the braced list a single element type; edits and combo boxes mixed in it
    // would not compile.
    for (TControl* c : {static_cast<TControl*>(EditX), static_cast<TControl*>(EditY),
                        static_cast<TControl*>(ComboBoxX), static_cast<TControl*>(ComboBoxY)})
        c->SetEnabled(typed);
}

// Both sides must reach one whole pixel, whatever unit is shown: a width of 0.01 inch at 72 dpi is
// 0.72 pixels and fails. The position is not tested.
bool TFormObjectAdd::SizeIsValid() const {
    return size.widthPixels >= 1 && size.heightPixels >= 1;
}

void TFormObjectAdd::FormActivate(TObject*) {
    // With a centred position the X field is disabled and cannot take the focus.
    if (!EditX->Enabled()) return;
    EditX->SetFocus();
    EditX->SelectAll();
}

void TFormObjectAdd::EditXKeyUp(TObject*, uint16_t&, TShiftState) {
    position.OnWidthEdit(dpi);
}
void TFormObjectAdd::EditYKeyUp(TObject*, uint16_t&, TShiftState) {
    position.OnHeightEdit(dpi);
}
void TFormObjectAdd::EditWKeyUp(TObject*, uint16_t&, TShiftState) {
    size.OnWidthEdit(dpi);
}
void TFormObjectAdd::EditHKeyUp(TObject*, uint16_t&, TShiftState) {
    size.OnHeightEdit(dpi);
}
void TFormObjectAdd::ComboBoxXSelect(TObject*) {
    position.OnWidthUnitChange(dpi);
}
void TFormObjectAdd::ComboBoxYSelect(TObject*) {
    position.OnHeightUnitChange(dpi);
}
void TFormObjectAdd::ComboBoxWSelect(TObject*) {
    size.OnWidthUnitChange(dpi);
}
void TFormObjectAdd::ComboBoxHSelect(TObject*) {
    size.OnHeightUnitChange(dpi);
}
void TFormObjectAdd::ComboBoxPosSelect(TObject*) {
    UpdatePositionControls();
}

void TFormObjectAdd::BitBtnOkClick(TObject*) {
    // The edits are read once more: a text typed without a key release still counts.
    position.OnWidthEdit(dpi);
    position.OnHeightEdit(dpi);
    size.OnWidthEdit(dpi);
    size.OnHeightEdit(dpi);
    // Returning here leaves the button's own modal result in place, and the dialog closes as
    // accepted.
    if (SizeIsValid()) return;
    // Withdraws the OK result so that the dialog stays open. The focus goes to the width field
    // even when it is the height that is too small.
    SetModalResult(mrNone);
    EditW->SetFocus();
}

TFormObjectAddPolygon::TFormObjectAddPolygon()
    : TForm("TFormObjectAddPolygon", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // The fields stand clear of their labels in either language.
    SetClientSize(378, 177);
    PageControl = Place(new TPageControl(this, "PageControl"), 4, 4, 370, 136);
    TabSheetGear = new TTabSheet(PageControl, "TabSheetGear");
    PaintBox = Place(new TPaintBox(TabSheetGear, "PaintBox"), 4, 4, 100, 100);
    LabelR = Place(new TLabel(TabSheetGear, "LabelR"), 116, 10, 40, 13);
    EditR = Place(new TEdit(TabSheetGear, "EditR"), 188, 6, 80, 21);
    ComboBox = Place(new TComboBox(TabSheetGear, "ComboBox", TComboBoxStyle::DropDownList), 274, 6, 74, 21);
    LabelRound = Place(new TLabel(TabSheetGear, "LabelRound"), 116, 42, 40, 13);
    TrackBar = Place(new TTrackBar(TabSheetGear, "TrackBar"), 184, 36, 130, 28);
    LabelPer = Place(new TLabel(TabSheetGear, "LabelPer"), 318, 42, 36, 13);
    LabelNum = Place(new TLabel(TabSheetGear, "LabelNum"), 116, 78, 40, 13);
    EditNum = Place(new TEdit(TabSheetGear, "EditNum"), 188, 74, 60, 21);
    UpDown = Place(new TUpDown(TabSheetGear, "UpDown"), 248, 74, 16, 21);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 214, 146, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 296, 146, 75, 25);
    ApplyFormTexts(this, kPolygonTexts, int(std::size(kPolygonTexts)));
    TrackBar->SetMin(1);
    TrackBar->SetMax(100);
    TrackBar->SetFrequency(10);
    // Set before OnChange is connected further down, so this first position does not call
    // TrackBarChange and the percent label keeps its text from the table.
    TrackBar->SetPosition(50);
    // The same limits of 3 and 200 are tested in GetShapeParams, since a number typed into EditNum
    // does not pass through the arrows.
    UpDown->SetMin(3);
    UpDown->SetMax(200);
    UpDown->SetAssociate(EditNum);
    UpDown->SetPosition(5);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    EditR->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditRKeyUp(s, k, sh); };
    ComboBox->OnSelect = [this](TObject* s) { ComboBoxSelect(s); };
    TrackBar->OnChange = [this](TObject* s) { TrackBarChange(s); };
    EditNum->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditNumKeyUp(s, k, sh); };
    UpDown->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        UpDownMouseUp(s, b, sh, x, y);
    };
    PaintBox->OnPaint = [this](TObject* s) { PaintBoxPaint(s); };
    FormCreate(this);
    FormObjectAddPolygon = this;
}

TFormObjectAddPolygon::~TFormObjectAddPolygon() {
    if (FormObjectAddPolygon == this) FormObjectAddPolygon = nullptr;
    DestroyComponents();
}

void TFormObjectAddPolygon::FormCreate(TObject*) {
    // Guards against the second call, from OnCreate, which would put the diameter back to 100.
    if (diameter.widthEdit) return;
    dpi = 600;
    // A diameter is a single length, so only the width half is attached, and the other handlers of
    // this dialog use only the width calls.
    diameter.Attach(EditR, ComboBox, nullptr, nullptr);
    diameter.SetWidth(kUnitPixel, 100, dpi);
    // The preview image takes the paint box's size, 100 by 100, which the fixed centre and radius
    // in DrawPreview rely on.
    preview.Resize(PaintBox->Width(), PaintBox->Height());
}

void TFormObjectAddPolygon::SetDpi(int32_t resolution) {
    dpi = resolution;
    diameter.RefreshTexts(resolution);
}

// Reads the shape from the controls and writes the outputs only on success, so a caller must heed
// the result. A diameter of 100 pixels, the slider at 50 and the text 5 give a radius of 50, a
// ratio of 0.5 and 5 corners.
bool TFormObjectAddPolygon::GetShapeParams(double* radius, double* ratio, int32_t* corners) const {
    double count = 0;
    // The comparison refuses fractions: 5.5 becomes 5 when cast, which differs from 5.5. Text that
    // does not read as a number fails as well.
    if (!platform::ReadFieldReal(EditNum->Text(), &count) || count != double(int32_t(count))) return false;
    if (count < 3 || count > 200 || diameter.widthPixels <= 0) return false;
    *radius = diameter.widthPixels * 0.5;
    *ratio = TrackBar->Position() * 0.01;
    *corners = int32_t(count);
    return true;
}

void TFormObjectAddPolygon::DrawPreview() {
    if (!preview.pixels) return;
    preview.FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 5, 0, 0);
    double radius = 0, ratio = 0;
    int32_t corners = 0;
    // While the fields hold no valid shape, as when the corner count is half typed, the bare
    // checkerboard is shown.
    if (GetShapeParams(&radius, &ratio, &corners)) {
        CShape shape;
        // The star is centred in the 100 by 100 image with a radius of 45, which leaves a margin
        // of 5 pixels. The radius read above is not used, so the preview shows the form of the
        // shape and not its size.
        shape.MakeStar(50, 50, 45, ratio, corners);
        TPolyFillParam param;
        param.fractional = previewAA;
        param.subRows = previewAA;
        FillPolygon32(&preview, shape.points, previewColor, 255, param);
    }
    preview.DrawToWindowAt(PaintBox, 0, 0);
}

void TFormObjectAddPolygon::EditRKeyUp(TObject*, uint16_t&, TShiftState) {
    diameter.OnWidthEdit(dpi);
    // The star's drawn size does not follow the diameter, but a diameter of zero or less makes the
    // shape invalid and empties the preview.
    DrawPreview();
}
void TFormObjectAddPolygon::ComboBoxSelect(TObject*) {
    // The preview has a fixed radius, so the unit does not alter the star's drawn size.
    diameter.OnWidthUnitChange(dpi);
}
void TFormObjectAddPolygon::TrackBarChange(TObject*) {
    DrawPreview();
    LabelPer->SetCaption(std::to_string(TrackBar->Position()) + "%");
}
void TFormObjectAddPolygon::EditNumKeyUp(TObject*, uint16_t&, TShiftState) {
    DrawPreview();
}
void TFormObjectAddPolygon::UpDownMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // Clicking the arrows changes the count without a key release in EditNum, so the preview is
    // brought up to date when the mouse button is let go.
    DrawPreview();
}
void TFormObjectAddPolygon::PaintBoxPaint(TObject*) {
    DrawPreview();
}

}  // namespace tavu
