/*
 * Edits a layer's halftone screen in a dialog that works on the layer directly, and provides a
 * second, smaller dialog that shows a checkerboard picture. LoadFromLayer must come first: it
 * stores the layer and fills the controls. From then on a user's change goes from the controls
 * through ReadScreen into the layer, and the preview is redrawn from the layer, so the layer has
 * changed before OK is pressed. The dialog keeps a bare pointer, so the layer has to outlive its
 * use there.
 */
#include "panels/layers/form_layer_halftone.h"

#include "commands/dialog_util.h"
#include "document/manga_layer.h"
#include "panels/layers/layer_text.h"
#include "platform/app_application.h"
#include <algorithm>

#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/gdi_canvas.h"
#include "support/number_text.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {
TFormLayerHalftone* g_halftone = nullptr;
}  // namespace

// Draws a ramp from white at the left to black at the right, as plain grey or, if the layer has a
// screen, as that screen's black and white dots. For a width of 220, column 0 gives 255, column
// 110 gives 255 - 128 = 127 and column 219 gives 0. The max keeps a width of 1 from dividing by
// zero.
void DrawHalftoneRamp(CImage32* image, int32_t x, int32_t y, int32_t width, int32_t height, const CMangaLayer* layer) {
    if (!image || width <= 0 || height <= 0) return;
    const bool screened = layer && layer->prop.halftoneType != 0;
    for (int32_t px = x; px < x + width; ++px) {
        const uint8_t grey = uint8_t(255 - (px - x) * 255 / std::max(1, width - 1));
        for (int32_t py = y; py < y + height; ++py) {
            uint32_t colour = 0xFF000000u | 0x010101u * grey;
            // GetBit gets the darkness, 255 - grey, so the left end asks for 0 and the right end
            // for 255. The position is the image's own, so moving the ramp also moves it across
            // the dot pattern.
            if (screened) colour = layer->halftone.GetBit(px, py, uint8_t(255 - grey)) ? 0xFF000000u : 0xFFFFFFFFu;
            image->SetPixel(px, py, colour);
        }
    }
}

TFormLayerHalftone::TFormLayerHalftone() : TForm("TFormLayerHalftone", TFormStyle::Normal, TBorderStyle::Dialog) {
    // LayerHalftoneForm reads the new form from this pointer, not from CreateForm's result, so it
    // has to be set here.
    g_halftone = this;
    SetCaption(JpText(u8"ハーフトーン設定"));
    SetFormPosition(TPosition::ScreenCenter);
    SetFont("Tahoma", 8);
    SetClientSize(230, 194);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 4, 4, 220, 69);
    LabelHalftone = Place(new TLabel(this, "LabelHalftone"), 8, 84, 100, 13);
    LabelHalftone->SetCaption(JpText(u8"ハーフトーン処理"));
    CheckBoxHalftone = Place(new TCheckBox(this, "CheckBoxHalftone"), 120, 82, 100, 17);
    CheckBoxHalftone->SetCaption(JpText(u8"適用する"));
    ComboBoxHalftoneLine = Place(new TComboBox(this, "ComboBoxHalftoneLine", TComboBoxStyle::DropDown), 8, 106, 60, 21);
    for (const char* item : {"80", "70", "60", "50", "40", "30", "20", "10"}) ComboBoxHalftoneLine->Items().Add(item);
    ComboBoxHalftoneLine->SetText("59");
    LabelLine = Place(new TLabel(this, "LabelLine"), 72, 110, 20, 13);
    LabelLine->SetCaption(JpText(u8"線"));
    ComboBoxHalftoneType = Place(new TComboBox(this, "ComboBoxHalftoneType"), 100, 106, 120, 21);
    // The order matters: index 0, 1 and 2 stand for halftone types 1, 2 and 3 in LoadFromLayer and
    // ReadScreen.
    for (const char8_t* item : {u8"網点", u8"横ライン", u8"縦ライン"}) ComboBoxHalftoneType->Items().Add(JpText(item));
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 40, 150, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 124, 150, 75, 25);
    ComboBoxHalftoneType->SetItemIndex(0);
    // Takes its size from the paint box, so it must follow the box's placement.
    preview.Resize(PaintBox->Width(), PaintBox->Height());

    PaintBox->OnPaint = [this](TObject*) { DrawPreview(); };
    OnActivate = [this](TObject*) {
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    // Attached after the starting text and index are set, so setting those can't run the handlers.
    CheckBoxHalftone->OnClick = [this](TObject* s) { CheckBoxHalftoneClick(s); };
    ComboBoxHalftoneLine->OnSelect = [this](TObject* s) { ComboBoxHalftoneLineSelect(s); };
    ComboBoxHalftoneLine->OnKeyUp = [this](TObject* s, uint16_t& key, TShiftState shift) {
        ComboBoxHalftoneLineKeyUp(s, key, shift);
    };
    ComboBoxHalftoneType->OnSelect = [this](TObject* s) { ComboBoxHalftoneTypeSelect(s); };
}

void TFormLayerHalftone::CheckBoxHalftoneClick(TObject*) {
    if (!Visible()) return;
    // The layer comes first, because the preview reads its screen from the layer and would
    // otherwise show the old one.
    ApplyToLayer();
    DrawPreview();
    ComboBoxHalftoneLine->SetEnabled(CheckBoxHalftone->Checked());
    ComboBoxHalftoneType->SetEnabled(CheckBoxHalftone->Checked());
}

// A typed count applies at each key release, so the screen follows the digits as they come.
void TFormLayerHalftone::ComboBoxHalftoneLineSelect(TObject*) {
    if (!Visible()) return;
    ApplyToLayer();
    DrawPreview();
}

void TFormLayerHalftone::ComboBoxHalftoneLineKeyUp(TObject* sender, uint16_t&, TShiftState) {
    ComboBoxHalftoneLineSelect(sender);
}

void TFormLayerHalftone::ComboBoxHalftoneTypeSelect(TObject*) {
    ApplyToLayer();
    DrawPreview();
}

TFormLayerHalftone::~TFormLayerHalftone() {
    // The test keeps the end of one instance from clearing the pointer to another. Once it is
    // null, the next LayerHalftoneForm call builds a new dialog.
    if (g_halftone == this) g_halftone = nullptr;
    DestroyComponents();
}

void TFormLayerHalftone::LoadFromLayer(CMangaLayer* target) {
    layer = target;
    if (!layer) return;
    const bool on = layer->prop.halftoneType != 0;
    auto handler = CheckBoxHalftone->OnClick;
    // Detached while the box is set by code. In a visible dialog a click event here would write
    // the previous layer's line count and type, still in the fields, into the new layer.
    CheckBoxHalftone->OnClick = nullptr;
    CheckBoxHalftone->SetChecked(on);
    CheckBoxHalftone->OnClick = handler;
    ComboBoxHalftoneLine->SetText(IntToString(layer->prop.halftoneLine));
    const uint8_t t = layer->prop.halftoneType;
    // Reverses the index + 1 of ReadScreen: type 2 gives 1 and type 3 gives 2. Type 0, no screen,
    // selects the first entry, so ticking the box then starts with type 1.
    ComboBoxHalftoneType->SetItemIndex(t == 2 ? 1 : t == 3 ? 2 : 0);
    ComboBoxHalftoneLine->SetEnabled(on);
    ComboBoxHalftoneType->SetEnabled(on);
}

// An unticked box gives type 0. A ticked one gives the index + 1, and the max turns -1, nothing
// selected, into type 1. The result is false if the line count can't be read, though the type has
// been written by then.
bool TFormLayerHalftone::ReadScreen(uint8_t* type, int32_t* lines) const {
    *type = CheckBoxHalftone->Checked() ? uint8_t(std::max(0, ComboBoxHalftoneType->ItemIndex()) + 1) : 0;
    return platform::ReadFieldInteger(ComboBoxHalftoneLine->Text(), lines);
}

void TFormLayerHalftone::ApplyToLayer() {
    if (!layer) return;
    CWaitCursorScope wait;
    uint8_t type = 0;
    int32_t lines = 0;
    // A field that can't be read, such as one holding letters, leaves the layer as it was.
    if (ReadScreen(&type, &lines)) layer->SetHalftone(type, lines, false);
}

void TFormLayerHalftone::DrawPreview() {
    if (!layer || !preview.pixels) return;
    DrawHalftoneRamp(&preview, 0, 0, preview.width, preview.height, layer);
    // Drawn after the ramp, which fills the whole picture and would cover the outline.
    preview.DrawRectOutline(0, 0, preview.width, preview.height, 0xFF000000, 128);
    if (TCanvas* canvas = PaintBox->Canvas()) preview.BltToDC(canvas->Handle(), 0, 0);
}

TFormLayerHalftone& LayerHalftoneForm() {
    if (!g_halftone) Application().CreateForm<TFormLayerHalftone>();
    return *g_halftone;
}

TFormLayerSelect::TFormLayerSelect() : TForm("TFormLayerSelect", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetCaption(JpText(u8"アクティブレイヤーの選択"));
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(264, 272);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 32, 8, 200, 200);
    // The box marks the picture's place and size; the painting is done by the form's own OnPaint
    // through DrawPicture.
    PaintBox->SetEnabled(false);
    LabelName = Place(new TLabel(this, "LabelName"), 32, 214, 200, 13);
    LabelName->SetCaption("LabelName");
    BitBtn1 = Place(new TBitBtn(this, "BitBtn1", TBitBtnKind::OK), 48, 236, 75, 25);
    BitBtn2 = Place(new TBitBtn(this, "BitBtn2", TBitBtnKind::Cancel), 140, 236, 75, 25);
    picture.Resize(PaintBox->Width(), PaintBox->Height());
    OnPaint = [this](TObject*) { DrawPicture(); };
    OnResize = [this](TObject*) { DrawPicture(); };
}

TFormLayerSelect::~TFormLayerSelect() {
    // Both handlers go before the components, since DrawPicture reads the paint box's position and
    // must not run once the box is destroyed.
    OnPaint = nullptr;
    OnResize = nullptr;
    DestroyComponents();
}

void TFormLayerSelect::DrawPicture() {
    if (!picture.pixels) return;
    picture.FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 8, 0, 0);
    picture.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
}

}  // namespace tavu
