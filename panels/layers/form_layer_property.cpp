/*
 * Runs the modal property dialog of one layer and, at the end, the layer window's side of the
 * halftone dialog. LoadFromLayer copies the layer into the controls and builds a thumbnail; while
 * the dialog is open, opacity, mode, colour and similar settings are written straight into the
 * layer so that the canvas shows them. Name and halftone wait for OK. EditLayerProperties keeps
 * the earlier properties, passes them to the commit command on OK and puts them back otherwise.
 * The dialog borrows the layer pointer, which is cleared after the run so that painting and live
 * updates stop.
 */
#include "panels/layers/form_layer_property.h"

#include <algorithm>

#include "commands/dialog_util.h"
#include "commands/layer_commands.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "image/blt_info.h"
#include "image/image8.h"
#include "image/pixel_value.h"
#include "image/size_fit.h"
#include "image/tile_blit.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_halftone.h"
#include "panels/layers/layer_panel_host.h"
#include "panels/layers/layer_text.h"
#include "platform/app_application.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/input_cursors.h"
#include "platform/services_screen.h"
#include "support/key_down.h"
#include "support/number_text.h"
#include "widgets/color_chooser.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// Set by the constructor and cleared by the destructor, so LayerPropertyForm can create the dialog
// again if it has been destroyed.
TFormLayerProperty* g_property = nullptr;
// The darker squares of the checker pattern, which shows through where a picture is transparent;
// the other squares are white.
constexpr uint32_t kChecker = 0xFFE0E0E0;

TLabel* AddLabel(TForm* form, const char* name, int left, int top, const std::string& caption) {
    TLabel* label = Place(new TLabel(form, name), left, top, 120, 13);
    label->SetCaption(caption);
    return label;
}

// A box that has no canvas at the moment is skipped.
void BltToBox(const CImageView& image, TPaintBox* box) {
    if (TCanvas* canvas = box->Canvas()) image.BltToDC(canvas->Handle(), 0, 0);
}

}  // namespace

// Creates the controls, then sets starting values and image sizes, and attaches the handlers last,
// so that the starting values cannot trigger them.
TFormLayerProperty::TFormLayerProperty() : TForm("TFormLayerProperty", TFormStyle::Normal, TBorderStyle::Dialog) {
    g_property = this;
    SetCaption(JpText(u8"レイヤー属性"));
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(463, 363);
    LabelName = AddLabel(this, "LabelName", 12, 14, JpText(u8"名前"));
    LabelTrans = AddLabel(this, "LabelTrans", 12, 40, JpText(u8"不透明度"));
    EditName = Place(new TEdit(this, "EditName"), 80, 10, 146, 21);
    SpeedButton = Place(new TSpeedButton(this, "SpeedButton"), 230, 10, 24, 21);
    SpeedButton->SetCaption(">>");
    // This box is hidden and disabled because it merely marks a place: the slider takes its bounds
    // and is painted on the form. PaintBoxGrad and PaintBoxHue below do the same for the colour
    // picker.
    PaintBoxAlpha = Place(new TPaintBox(this, "PaintBoxAlpha"), 80, 36, 141, 21);
    PaintBoxAlpha->SetVisible(false);
    PaintBoxAlpha->SetEnabled(false);
    LabelAlpha = AddLabel(this, "LabelAlpha", 222, 40, "100%");
    LabelOp = AddLabel(this, "LabelOp", 12, 68, JpText(u8"演算"));
    ComboBoxMode = Place(new TComboBox(this, "ComboBoxMode"), 80, 64, 100, 21);
    // The position in the list is the value stored in prop.mode, so items must not be reordered.
    // The antialiasing list below works the same way for prop.aa.
    for (const char8_t* item : {u8"通常", u8"乗算", u8"加算", u8"反転"}) ComboBoxMode->Items().Add(JpText(item));
    LabelColor = AddLabel(this, "LabelColor", 12, 98, JpText(u8"カラー"));
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 12, 120, 32, 32);
    PaintBox->SetCursor(crHandPoint);
    PaintBoxGrad = Place(new TPaintBox(this, "PaintBoxGrad"), 80, 98, 128, 128);
    PaintBoxGrad->SetVisible(false);
    PaintBoxHue = Place(new TPaintBox(this, "PaintBoxHue"), 212, 98, 21, 128);
    PaintBoxHue->SetVisible(false);
    LabelR = AddLabel(this, "LabelR", 12, 158, "R : 255");
    LabelG = AddLabel(this, "LabelG", 12, 174, "G : 255");
    LabelB = AddLabel(this, "LabelB", 12, 190, "B : 255");
    LabelDensity = AddLabel(this, "LabelDensity", 12, 208, "[ 100 % ]");
    LabelHalftone = AddLabel(this, "LabelHalftone", 12, 238, JpText(u8"ハーフトーン処理"));
    CheckBoxHalftone = Place(new TCheckBox(this, "CheckBoxHalftone"), 120, 236, 100, 17);
    CheckBoxHalftone->SetCaption(JpText(u8"適用する"));
    // The drop-down style lets the user type a line count that is not in the list, which is why
    // ReadHalftone has to parse the text.
    ComboBoxHalftoneLine = Place(new TComboBox(this, "ComboBoxHalftoneLine", TComboBoxStyle::DropDown), 12, 258, 60, 21);
    for (const char* item : {"80", "70", "60", "50", "40", "30", "20", "10"}) ComboBoxHalftoneLine->Items().Add(item);
    ComboBoxHalftoneLine->SetText("59");
    LabelLine = AddLabel(this, "LabelLine", 76, 262, JpText(u8"線"));
    ComboBoxHalftoneType = Place(new TComboBox(this, "ComboBoxHalftoneType"), 112, 258, 120, 21);
    // The position plus one is the halftone type, since type 0 means no screen.
    for (const char8_t* item : {u8"網点", u8"横ライン", u8"縦ライン"}) ComboBoxHalftoneType->Items().Add(JpText(item));
    LabelAA = AddLabel(this, "LabelAA", 12, 290, JpText(u8"アンチエイリアシング"));
    ComboBoxAA = Place(new TComboBox(this, "ComboBoxAA"), 140, 286, 100, 21);
    for (const char8_t* item : {u8"個別設定", u8"強制オン", u8"強制オフ"}) ComboBoxAA->Items().Add(JpText(item));
    CheckBoxDraft = Place(new TCheckBox(this, "CheckBoxDraft"), 12, 314, 240, 17);
    CheckBoxDraft->SetCaption(JpText(u8"参照・ラスタライズしない (下絵扱い)"));
    LabelImage = AddLabel(this, "LabelImage", 260, 228, JpText(u8"レイヤー画像"));
    PaintBoxPreview = Place(new TPaintBox(this, "PaintBoxPreview"), 260, 8, 185, 216);
    PaintBoxPreview->SetCursor(crHandPoint);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 286, 300, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 370, 300, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    PopupMenu = new TPopupMenu(this, "PopupMenu");
    for (int32_t i = 0; i < 14; ++i) {
        TMenuItem* item = new TMenuItem(PopupMenu->Items(), "LayerItem" + IntToString(i), "Undefined " + IntToString(i + 1));
        // The text is fetched at the click, with numbers starting at 1, and goes into the name
        // field alone; the layer gets it at OK.
        item->OnClick = [this, i](TObject*) {
            if (LayerPanelHost().layerNamePreset) EditName->SetText(LayerPanelHost().layerNamePreset(i + 1));
        };
    }

    ComboBoxMode->SetItemIndex(0);
    ComboBoxAA->SetItemIndex(0);
    ComboBoxHalftoneType->SetItemIndex(0);
    // The images take the size of their boxes, so this has to come after the boxes are placed.
    swatch.Resize(PaintBox->Width(), PaintBox->Height());
    preview.Resize(PaintBoxPreview->Width(), PaintBoxPreview->Height());
    opacitySlider.SetBounds(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    // The slider runs over the same 0 to 255 as the layer's alpha, so values pass between them
    // without scaling.
    opacitySlider.SetRange(0, 255);
    opacitySlider.AddThumb(0);
    picker.Setup(128, 20, NRECT(PaintBoxGrad->Left(), PaintBoxGrad->Top(), 128, 128),
                 NRECT(PaintBoxHue->Left(), PaintBoxHue->Top(), 20, PaintBoxHue->Height()));

    OnPaint = [this](TObject*) { PaintControls(); };
    OnActivate = [this](TObject*) {
        EditName->SetFocus();
        EditName->SelectAll();
    };
    // The slider and the picker are not controls of their own, so the form receives the mouse for
    // them.
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    // Each paint request redraws the whole set of pictures and labels, as they all depend on the
    // same layer.
    PaintBox->OnPaint = [this](TObject*) { PaintControls(); };
    PaintBoxPreview->OnPaint = [this](TObject*) { PaintControls(); };
    PaintBox->OnClick = [this](TObject* s) { PaintBoxClick(s); };
    SpeedButton->OnClick = [this](TObject* s) { SpeedButtonClick(s); };
    ComboBoxMode->OnSelect = [this](TObject* s) { ComboBoxModeSelect(s); };
    ComboBoxAA->OnSelect = [this](TObject* s) { ComboBoxAASelect(s); };
    CheckBoxDraft->OnClick = [this](TObject*) { ApplyLive(); };
    CheckBoxHalftone->OnClick = [this](TObject* s) { CheckBoxHalftoneClick(s); };
    PaintBoxPreview->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxPreviewMouseMove(s, sh, x, y); };
    PaintBoxPreview->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxPreviewMouseDown(s, b, sh, x, y);
    };
}

TFormLayerProperty::~TFormLayerProperty() {
    if (g_property == this) g_property = nullptr;
    // PaintControls uses the child controls, so its handler is removed before they are destroyed.
    OnPaint = nullptr;
    DestroyComponents();
}

// Must run before the dialog is shown. It fills the controls without changing the layer, and stops
// early when there is no layer or no document to compare it with.
void TFormLayerProperty::LoadFromLayer(CMangaLayer* target) {
    layer = target;
    TMDIChild* child = LayerHostActiveChild();
    if (!layer || !child || !child->document) return;
    CWaitCursorScope wait;
    const TMangaLayerProp& p = layer->prop;
    EditName->SetText(p.name);
    opacitySlider.SetValue(0, p.alpha);
    // Layers of 1 and 8 bits have a single colour; the others do not. The enabled state of
    // LabelColor keeps this fact, and the other methods read it from there.
    const bool coloured = layer->kind <= CMangaLayer::kKind8;
    LabelColor->SetEnabled(coloured);
    if (coloured) {
        picker.SetColor(p.color | 0xFF000000u);
        picker.Render(true);
    }
    LabelAA->SetEnabled(layer->IsVector());
    ComboBoxAA->SetEnabled(layer->IsVector());
    ComboBoxAA->SetItemIndex(std::min<int>(p.aa, 2));
    ComboBoxMode->SetItemIndex(p.mode & 3);
    // Takes the click handler off while the tick is set. Otherwise loading could start ApplyLive,
    // which writes the controls back into the layer before all of them are filled.
    auto quiet = [](TCheckBox* box, bool checked) {
        auto handler = box->OnClick;
        box->OnClick = nullptr;
        box->SetChecked(checked);
        box->OnClick = handler;
    };
    quiet(CheckBoxDraft, p.draft);
    const bool is8 = layer->kind == CMangaLayer::kKind8;
    for (TControl* c : {static_cast<TControl*>(LabelHalftone), static_cast<TControl*>(CheckBoxHalftone)})
        c->SetEnabled(is8);
    // A layer that is not 8-bit shows an empty tick whatever type it stores.
    quiet(CheckBoxHalftone, is8 && p.halftoneType != 0);
    ComboBoxHalftoneLine->SetText(IntToString(p.halftoneLine));
    // The reverse of ReadHalftone: type 2 selects item 1 and type 3 item 2. Type 0, no screen,
    // falls to item 0 like type 1.
    ComboBoxHalftoneType->SetItemIndex(p.halftoneType == 2 ? 1 : p.halftoneType == 3 ? 2 : 0);
    // Reads the box's enabled state and tick, so it has to follow both.
    UpdateHalftoneEnabling();

    NRECT fit{0, 0, 0, 0};
    // Sizes are raised to at least 1 here and below, so an empty layer can neither divide by zero
    // nor make an image without pixels.
    FitSizeKeepAspect(preview.width, preview.height, std::max(1, layer->GetWidth()), std::max(1, layer->GetHeight()), &fit);
    CImage32 image32(std::max(1, fit.width), std::max(1, fit.height));
    CImage8 image8;
    image8.Resize(image32.width, image32.height);
    image32.Fill(0);
    image8.Fill(0);
    // Both images are passed in, and the layer's kind decides below which of them is used: the
    // 8-bit one for single-colour layers, the 32-bit one for the rest.
    layer->RenderThumbnail(&image32, &image8);
    layerPicture.Resize(image32.width, image32.height);
    if (coloured) {
        // The 8-bit picture is drawn in black on white, so the thumbnail does not show the layer's
        // colour and need not be rebuilt when that changes.
        layerPicture.Fill(0xFFFFFFFF);
        TBltInfo32 info;
        info.mode = 12;
        info.color = 0xFF000000;
        BltImage8ToImage32(info, &layerPicture, 0, 0, &image8);
    } else {
        layerPicture.Copy(image32);
    }
    const CMangaEngine* doc = child->document;
    // The page is outlined only when the layer does not cover it exactly, because it is shifted or
    // has another size.
    if (p.ofsx != 0 || p.ofsy != 0 || layer->GetWidth() != doc->width || layer->GetHeight() != doc->height) {
        // Turns page coordinates into thumbnail ones. A layer 1024 wide shown at 128 gives a scale
        // of 0.125; with ofsx 200 and a page 1600 wide, the outline starts at -25 and is 200 wide.
        const double sx = double(layerPicture.width) / std::max(1, layer->GetWidth());
        const double sy = double(layerPicture.height) / std::max(1, layer->GetHeight());
        const int32_t x = int32_t(-sx * p.ofsx), y = int32_t(-sy * p.ofsy);
        const int32_t w = int32_t(doc->width * sx), h = int32_t(doc->height * sy);
        // A red line with a white one just inside it stays visible on dark and light pictures
        // alike.
        layerPicture.DrawRectOutline(x, y, w, h, 0xFFFF0000, 192);
        layerPicture.DrawRectOutline(x + 1, y + 1, w - 2, h - 2, 0xFFFFFFFF, 192);
    }
    StatusBar->SetSimpleText(p.ofsx != 0 || p.ofsy != 0
                                 ? "ofsx:" + IntToString(p.ofsx) + " ofsy:" + IntToString(p.ofsy)
                                 : std::string());
}

// Covers the settings that are applied live from controls. The name and the halftone are left to
// the caller, and the colour is written by the picker. A list without a selected item leaves its
// field as it was.
void TFormLayerProperty::StoreToProp(TMangaLayerProp& prop) const {
    prop.alpha = uint8_t(std::clamp(int32_t(opacitySlider.GetValue(0)), 0, 255));
    const int32_t mode = ComboBoxMode->ItemIndex();
    if (mode >= 0 && mode <= 3) prop.mode = uint8_t(mode);
    const int32_t aa = ComboBoxAA->ItemIndex();
    if (aa >= 0 && aa <= 2) prop.aa = uint8_t(aa);
    prop.draft = CheckBoxDraft->Checked();
}

void TFormLayerProperty::UpdateHalftoneEnabling() {
    const bool on = CheckBoxHalftone->Enabled() && CheckBoxHalftone->Checked();
    ComboBoxHalftoneLine->SetEnabled(on);
    ComboBoxHalftoneType->SetEnabled(on);
}

// An empty tick gives type 0 whatever the list shows. With the tick set, item 2 gives type 3, and
// a list without a selection counts as item 0 and gives 1. The result tells whether the line count
// could be read; the type is set in either case.
bool TFormLayerProperty::ReadHalftone(uint8_t* type, int32_t* lines) const {
    *type = CheckBoxHalftone->Checked() ? uint8_t(std::max(0, ComboBoxHalftoneType->ItemIndex()) + 1) : 0;
    return platform::ReadFieldInteger(ComboBoxHalftoneLine->Text(), lines);
}

// Writes the controls into the layer and redraws the canvas without a history step;
// EditLayerProperties makes the step or undoes the change when the dialog closes.
void TFormLayerProperty::ApplyLive() {
    TMDIChild* child = LayerHostActiveChild();
    if (!layer || !child) return;
    CWaitCursorScope wait;
    StoreToProp(layer->prop);
    if (child->document) child->document->InvalidateCanvas();
    child->FormResize(nullptr);
    PaintControls();
}

// Draws nothing outside a run, when the layer is null, even though the form may still receive
// paint requests.
void TFormLayerProperty::PaintControls() {
    if (!layer || !LayerHostActiveChild()) return;
    opacitySlider.Paint(this);
    const bool coloured = LabelColor->Enabled();
    const uint32_t colour = layer->prop.color | 0xFF000000u;
    if (coloured) {
        swatch.Fill(colour);
        swatch.DrawRectOutline(0, 0, swatch.width, swatch.height, 0xFFFF0000, 255);
        swatch.DrawRectOutline(1, 1, swatch.width - 2, swatch.height - 2, 0xFFFF0000, 255);
    } else {
        // A layer without a colour of its own shows the checker pattern in place of a swatch.
        swatch.FillChecker(0xFFFFFFFF, kChecker, 16);
    }
    BltToBox(swatch, PaintBox);
    if (coloured) {
        picker.Render(false);
        picker.squareDisplay.DrawToWindowAt(this, picker.squareRect.x, picker.squareRect.y);
        picker.stripDisplay.DrawToWindowAt(this, picker.stripRect.x, picker.stripRect.y);
    }
    preview.FillChecker(0xFFFFFFFF, kChecker, 16);
    // Centres the thumbnail: a box 185 wide and a picture 100 wide give 92 - 50 = 42. The position
    // is kept in members because the mouse handler needs it to find the pointed place.
    previewX = preview.width / 2 - layerPicture.width / 2;
    previewY = preview.height / 2 - layerPicture.height / 2;
    TBltInfo32 info;
    info.mode = 12;
    preview.BltImage(info, previewX, previewY, layerPicture);
    preview.DrawRectOutline(previewX, previewY, layerPicture.width, layerPicture.height, 0xFF000000, 128);
    BltToBox(preview, PaintBoxPreview);
    if (coloured) {
        const int32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
        LabelR->SetCaption("R : " + IntToString(r));
        LabelG->SetCaption("G : " + IntToString(g));
        LabelB->SetCaption("B : " + IntToString(b));
        // Density is shown for greys only, where the three parts are equal. Black gives 100 and
        // white 0; 128 gives 12700 / 255, cut down to 49.
        LabelDensity->SetCaption(r == g && g == b ? "[ " + IntToString((255 - r) * 100 / 255) + " % ]" : std::string());
    } else {
        LabelR->SetCaption("R : ---");
        LabelG->SetCaption("G : ---");
        LabelB->SetCaption("B : ---");
        LabelDensity->SetCaption("");
    }
    // The division cuts off the fraction, so 254 shows 99% and 100% is reached at 255 alone.
    const std::string percent = IntToString(int32_t(opacitySlider.GetValue(0) * 100 / 255)) + "%";
    // The label is set only when its text changes, so a repaint does not cause another one for
    // nothing.
    if (LabelAlpha->Caption() != percent) LabelAlpha->SetCaption(percent);
}

// Slider and picker each get the position and decide themselves whether it concerns them. The
// colour goes into the layer at once, but the canvas waits for the button to be released.
void TFormLayerProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    opacitySlider.MouseDown(x, y);
    if (LabelColor->Enabled()) {
        picker.MouseDown(x, y);
        ApplyPaletteColor();
    }
    PaintControls();
}

void TFormLayerProperty::FormMouseMove(TObject*, TShiftState, int x, int y) {
    opacitySlider.MouseMove(x, y);
    const bool picking = picker.draggingSquare || picker.draggingHue;
    if (picking) {
        picker.MouseMove(x, y);
        ApplyPaletteColor();
    }
    // Plain mouse movement without a drag does not repaint the dialog.
    if (opacitySlider.dragging || picking) PaintControls();
}

void TFormLayerProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // Read before the two MouseUp calls, which end the drags. ApplyLive redraws the canvas, so it
    // runs once per drag instead of at each move.
    const bool dragged = opacitySlider.dragging || picker.draggingSquare || picker.draggingHue;
    opacitySlider.MouseUp();
    picker.MouseUp();
    if (dragged) ApplyLive();
}

// The top byte is forced to 255, so the stored colour is opaque; the layer's transparency is held
// in alpha.
void TFormLayerProperty::ApplyPaletteColor() {
    if (!layer || !LabelColor->Enabled()) return;
    layer->prop.color = picker.GetColor() | 0xFF000000u;
}

void TFormLayerProperty::ComboBoxModeSelect(TObject*) { ApplyLive(); }
void TFormLayerProperty::ComboBoxAASelect(TObject*) { ApplyLive(); }
// The halftone controls change nothing until OK.
void TFormLayerProperty::CheckBoxHalftoneClick(TObject*) { UpdateHalftoneEnabling(); }

void TFormLayerProperty::PaintBoxPreviewMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x,
                                                  int y) {
    // A press is handled as a move with the left button held; the flag is added so that the test
    // in the move handler passes.
    if (button == mbLeft) PaintBoxPreviewMouseMove(sender, shift | ssLeft, x, y);
}

// With the left button held, the pointed place of the preview is centred in the document window.
void TFormLayerProperty::PaintBoxPreviewMouseMove(TObject*, TShiftState shift, int x, int y) {
    TMDIChild* child = LayerHostActiveChild();
    // A picture without width would make the ratio below divide by zero.
    if (!child || !child->document || !(shift & ssLeft) || layerPicture.width <= 0) return;
    // Document pixels per thumbnail pixel, used for both directions. For a layer the size of a
    // 1600 pixel wide page shown 160 wide it is 10, so a point 30 pixels into the picture leads to
    // document position 300.
    const double r = double(child->document->width) / layerPicture.width;
    child->view.CenterOnAndRedraw(child, int32_t((x - previewX) * r), int32_t(r * (y - previewY)), true);
    if (LayerPanelHost().applyEventFlags) LayerPanelHost().applyEventFlags(kEventNaviRedraw);
}

void TFormLayerProperty::PaintBoxClick(TObject*) {
    if (!layer || !LabelColor->Enabled()) return;
    uint32_t colour = layer->prop.color;
    // The colour dialog keeps red and blue in the opposite order, so they are swapped on the way
    // in and again on the way out: 0xFF112233 goes in as 0xFF332211.
    SwapRedBlue(colour);
    if (ChooseColorDialog(this, kChooseColorFullOpen | kChooseColorAnyColor, colour)) {
        SwapRedBlue(colour);
        layer->prop.color = colour | 0xFF000000u;
        // The picker holds its own copy of the colour; without this it would keep showing the old
        // one and a later drag would start from there.
        picker.SetColor(layer->prop.color);
        picker.Render(true);
    }
    ApplyLive();
}

// The preset names are read each time the menu opens, as they belong to the host and may have
// changed. The inner block restores the cursor before the menu appears.
void TFormLayerProperty::SpeedButtonClick(TObject*) {
    {
        CWaitCursorScope wait;
        for (int32_t i = 0; i < 14; ++i) {
            if (TMenuItem* item = dynamic_cast<TMenuItem*>(FindComponent("LayerItem" + IntToString(i))))
                item->SetCaption(LayerPanelHost().layerNamePreset ? LayerPanelHost().layerNamePreset(i + 1)
                                                                  : "Undefined " + IntToString(i + 1));
        }
    }
    const TPoint p = GetCursorPos();
    PopupMenu->Popup(p.x, p.y);
}

TFormLayerProperty& LayerPropertyForm() {
    // CreateForm runs the constructor, which sets g_property, so the pointer is valid on the next
    // line.
    if (!g_property) Application().CreateForm<TFormLayerProperty>();
    return *g_property;
}

// The dialog edits the layer itself while it is open, so the earlier properties are copied before
// it is shown. After OK they tell the commit command what the layer was like; after any other
// result they are written back.
void TFormLayer::EditLayerProperties(int32_t index) {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    CMangaLayer* target = doc ? doc->GetLayerAt(index) : nullptr;
    // Holding Ctrl or Alt suppresses the dialog, as does an index without a layer.
    if (!target || IsCtrlHeld() || IsAltHeld()) return;
    // Comes before the properties are copied, so that a running preview has ended by the time they
    // are read.
    EndLayerPreview();
    TFormLayerProperty& form = LayerPropertyForm();
    form.LoadFromLayer(target);
    form.savedProp = target->prop;
    const TMangaLayerProp before = target->prop;
    const int32_t result = form.ShowModal();
    if (result == mrOk) {
        uint8_t type = 0;
        int32_t lines = 0;
        // A line count that cannot be read does not stop the other changes; the command is told
        // through valid.
        const bool valid = form.ReadHalftone(&type, &lines);
        target->prop.name = form.EditName->Text();
        form.StoreToProp(target->prop);
        Apply(CommitLayerPropertiesCommand(doc, &child->undo, index, before, "Layer Property", type, lines, valid));
    } else {
        CWaitCursorScope wait;
        // Puts back every property, including those changed live, and the canvas has to be drawn
        // again because it already shows the changes.
        target->prop = form.savedProp;
        doc->InvalidateCanvas();
    }
    // Cleared before the window is laid out and painted again, so the dialog no longer touches the
    // layer.
    form.layer = nullptr;
    child->FormResize(nullptr);
    UpdateControls();
    DrawList();
    Apply(0x20);
}

// Works like EditLayerProperties, but for the halftone alone. Since the dialog changes the screen
// while it is open, the layer is set back to the earlier screen before the command runs.
void TFormLayer::ShowHalftoneDialog(int32_t index) {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    CMangaLayer* target = doc ? doc->GetLayerAt(index) : nullptr;
    if (!target) return;
    const TMangaLayerProp before = target->prop;
    TFormLayerHalftone& form = LayerHalftoneForm();
    form.LoadFromLayer(target);
    bool applied = false;
    if (form.ShowModal() == mrOk) {
        uint8_t type = 0;
        int32_t lines = 0;
        const bool valid = form.ReadScreen(&type, &lines);
        // The live preview changed the screen without its tiles; the step records the screen before.
        target->SetHalftone(before.halftoneType, before.halftoneLine, false);
        Apply(CommitLayerPropertiesCommand(doc, &child->undo, index, before, "Layer Property (Halftone)", type, lines,
                                           valid));
        // OK counts as applied only when the line count was readable and something differs.
        // Leaving type and lines as they were gives false.
        applied = valid && (type != before.halftoneType || lines != before.halftoneLine);
    }
    // Covers cancelling, an unreadable line count and an unchanged screen: in each case the layer
    // goes back to the screen it had before the dialog opened.
    if (!applied) {
        CWaitCursorScope wait;
        target->SetHalftone(before.halftoneType, before.halftoneLine, false);
    }
    form.layer = nullptr;
    if (LayerPanelHost().refreshObjects) LayerPanelHost().refreshObjects();
    UpdateControls();
    DrawList();
}

}  // namespace tavu
