/*
 * Drives a dialog that turns a pattern file into tiles with reduced levels and fills a raster
 * layer with them. LoadPasteSource fills one of three sources (1, 8 or 32 bits) and records which
 * in depth; the preview and RunPaste choose their fill by it. FormCreate must have run first,
 * since it gives the sliders their thumbs and ties the level chains to their tiles. The sliders,
 * the offsets and the zoom box hold the settings: handlers change them and then ask for a new
 * preview. RunPaste shows the dialog, sends the same settings to the fill command on OK, and ends
 * the preview whether or not anything was pasted.
 */
#include "panels/brushes/form_texture_property.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "brush/pattern_library.h"
#include "commands/gradient_fill.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "image/blt_info.h"
#include "image/progress_display.h"
#include "image/tile_blit.h"
#include "input/manga_event.h"
#include "panels/brushes/brush_bitmap.h"
#include "panels/brushes/form_texture_property_texts.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "panels/brushes/pattern_picture.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_canvas.h"
#include "platform/input_cursors.h"
#include "support/message_catalogue.h"
#include "view/manga_view.h"
#include "widgets/message_box.h"
#include "widgets/place_control.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormTextureProperty* FormTextureProperty = nullptr;

namespace {

// Degrees become a fraction of a full turn, then radians: 90 gives 0.25 * 2 * pi, or pi / 2.
double Radians(double degrees) { return degrees * (1.0 / 360) * 2 * std::numbers::pi; }

}  // namespace

TFormTextureProperty::TFormTextureProperty()
    : TForm("TFormTextureProperty", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormTextureProperty = this;
    SetCaption(Sjis(u8"パターン貼り付け"));
    SetFormPosition(TPosition::ScreenCenter);
    SetFont("Tahoma", 11);
    SetClientSize(576, 280);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 4, 4, 300, 256);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    GroupBox = Place(new TGroupBox(this, "GroupBox"), 308, 4, 261, 197);
    GroupBox->SetCaption(Sjis(u8"設定"));
    auto label = [&](const char* name, const char8_t* caption, int x, int y) {
        TLabel* l = Place(new TLabel(GroupBox, name), x, y, 60, 13);
        l->SetCaption(Sjis(caption));
        return l;
    };
    LabelZoom = label("LabelZoom", u8"貼り付け倍率", 24, 23);
    ComboBoxZoom = Place(new TComboBox(GroupBox, "ComboBoxZoom", TComboBoxStyle::DropDown), 104, 20, 57, 21);
    for (const char* z : {"25", "50", "75", "100", "200", "300", "400"}) ComboBoxZoom->Items().Add(z);
    ComboBoxZoom->SetText("100");
    LabelBai = label("LabelBai", u8"%", 167, 23);
    LabelAngle = label("LabelAngle", u8"角度", 24, 51);
    PaintBoxDeg = Place(new TPaintBox(GroupBox, "PaintBoxDeg"), 56, 47, 180, 21);
    EditDeg = Place(new TEdit(GroupBox, "EditDeg"), 54, 74, 33, 21);
    EditDeg->SetText("0");
    UpDownDeg = Place(new TUpDown(GroupBox, "UpDownDeg"), 87, 74, 16, 21);
    UpDownDeg->SetMin(-180);
    UpDownDeg->SetMax(180);
    // Matches CheckBox45, which starts ticked below; CheckBox45Click keeps the two in step
    // afterwards.
    UpDownDeg->SetIncrement(45);
    UpDownDeg->SetAssociate(EditDeg);
    UpDownDeg->SetPosition(0);
    LabelDeg = label("LabelDeg", u8"度", 106, 78);
    CheckBox45 = Place(new TCheckBox(GroupBox, "CheckBox45"), 138, 76, 110, 17);
    CheckBox45->SetCaption(Sjis(u8"45度ずつ回転"));
    CheckBox45->SetChecked(true);
    LabelDensity = label("LabelDensity", u8"濃度", 24, 112);
    PaintBoxFillAlpha = Place(new TPaintBox(GroupBox, "PaintBoxFillAlpha"), 56, 108, 100, 21);
    EditFillAlpha = Place(new TEdit(GroupBox, "EditFillAlpha"), 160, 108, 33, 21);
    EditFillAlpha->SetText("100");
    UpDownFillAlpha = Place(new TUpDown(GroupBox, "UpDownFillAlpha"), 193, 108, 16, 21);
    UpDownFillAlpha->SetMin(1);
    UpDownFillAlpha->SetMax(100);
    UpDownFillAlpha->SetAssociate(EditFillAlpha);
    UpDownFillAlpha->SetPosition(100);
    Label2 = label("Label2", u8"%", 212, 112);
    LabelHue = label("LabelHue", u8"色相", 24, 140);
    PaintBoxColor = Place(new TPaintBox(GroupBox, "PaintBoxColor"), 56, 136, 100, 21);
    // The texts given here to LabelColor, LabelX and LabelY only last until UpdateLabels writes
    // the real values.
    LabelColor = label("LabelColor", u8"LabelColor", 164, 140);
    LabelX = label("LabelX", u8"X : xxxx", 24, 168);
    LabelY = label("LabelY", u8"Y : yyyy", 84, 168);
    ButtonReset = Place(new TButton(GroupBox, "ButtonReset"), 148, 166, 73, 23);
    ButtonReset->SetCaption(Sjis(u8"リセット"));
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 335, 207, 105, 25);
    BitBtnOk->SetCaption(Sjis(u8"貼り付け"));
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 443, 207, 97, 25);
    CheckBoxSelect = Place(new TCheckBox(this, "CheckBoxSelect"), 335, 238, 230, 17);
    CheckBoxSelect->SetCaption(Sjis(u8"選択範囲を適用してプレビュー"));
    CheckBoxSelect->SetChecked(true);
    CheckBoxSelect->SetTabStop(false);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnActivate = [this](TObject*) {
        // RunPaste disables OK when the active layer can't be filled, and a disabled button can't
        // take the focus.
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
    PaintBox->OnPaint = [this](TObject*) { Paint(); };
    PaintBox->OnMouseDown = std::bind_front(&TFormTextureProperty::PaintBoxMouseDown, this);
    PaintBox->OnMouseMove = std::bind_front(&TFormTextureProperty::PaintBoxMouseMove, this);
    PaintBox->OnMouseUp = std::bind_front(&TFormTextureProperty::PaintBoxMouseUp, this);
    PaintBoxFillAlpha->OnMouseDown = std::bind_front(&TFormTextureProperty::PaintBoxFillAlphaMouseDown, this);
    PaintBoxFillAlpha->OnMouseMove = std::bind_front(&TFormTextureProperty::PaintBoxFillAlphaMouseMove, this);
    PaintBoxFillAlpha->OnMouseUp = std::bind_front(&TFormTextureProperty::PaintBoxFillAlphaMouseUp, this);
    UpDownFillAlpha->OnClick = std::bind_front(&TFormTextureProperty::UpDownFillAlphaClick, this);
    EditFillAlpha->OnKeyUp = std::bind_front(&TFormTextureProperty::EditFillAlphaKeyUp, this);
    PaintBoxColor->OnMouseDown = std::bind_front(&TFormTextureProperty::PaintBoxColorMouseDown, this);
    PaintBoxColor->OnMouseMove = std::bind_front(&TFormTextureProperty::PaintBoxColorMouseMove, this);
    PaintBoxColor->OnMouseUp = std::bind_front(&TFormTextureProperty::PaintBoxColorMouseUp, this);
    PaintBoxDeg->OnMouseDown = std::bind_front(&TFormTextureProperty::PaintBoxDegMouseDown, this);
    PaintBoxDeg->OnMouseMove = std::bind_front(&TFormTextureProperty::PaintBoxDegMouseMove, this);
    PaintBoxDeg->OnMouseUp = std::bind_front(&TFormTextureProperty::PaintBoxDegMouseUp, this);
    UpDownDeg->OnClick = std::bind_front(&TFormTextureProperty::UpDownDegClick, this);
    EditDeg->OnKeyUp = std::bind_front(&TFormTextureProperty::EditDegKeyUp, this);
    CheckBox45->OnClick = std::bind_front(&TFormTextureProperty::CheckBox45Click, this);
    CheckBoxSelect->OnClick = std::bind_front(&TFormTextureProperty::CheckBoxSelectClick, this);
    ComboBoxZoom->OnSelect = std::bind_front(&TFormTextureProperty::ComboBoxZoomSelect, this);
    ComboBoxZoom->OnKeyUp = std::bind_front(&TFormTextureProperty::ComboBoxZoomKeyUp, this);
    ButtonReset->OnClick = std::bind_front(&TFormTextureProperty::ButtonResetClick, this);
}

// Starts a drag of the pattern. Each move is measured from lastX and lastY, which
// PaintBoxMouseMove advances, so the offset grows by small steps and not from the point of the
// press.
void TFormTextureProperty::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    lastX = x;
    lastY = y;
    dragging = true;
}

// Turns a mouse step into a pattern offset. The step is rotated by minus the pattern's angle to
// lie along the pattern's own axes, then divided by the view zoom and the pattern zoom. With an
// angle of 90, a view zoom of 2 and a pattern zoom of 0.5, a step of (10, 0) becomes (0, -10),
// then (0, -5), then (0, -10), so offsetY grows by 10.
void TFormTextureProperty::PaintBoxMouseMove(TObject*, TShiftState, int x, int y) {
    if (!dragging) return;
    double dx = x - lastX, dy = y - lastY;
    const double a = -Angle() * (1.0 / 180) * std::numbers::pi;
    const double rx = dx * std::cos(a) - dy * std::sin(a), ry = dx * std::sin(a) + dy * std::cos(a);
    dx = rx;
    dy = ry;
    if (HostActiveView()) {
        const double zoom = HostActiveZoom();
        dx /= zoom;
        dy /= zoom;
    }
    // The offsets keep their fractions, so slow drags at a high zoom still add up; they are cut to
    // whole pixels only when handed to a fill or shown in a label.
    offsetX -= dx / GetZoom();
    offsetY -= dy / GetZoom();
    lastX = x;
    lastY = y;
    UpdatePreview(true);
    UpdateLabels();
}

void TFormTextureProperty::PaintBoxMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    CWaitCursorScope wait;
    dragging = false;
    // Moves draw the fast preview without interpolation; the release replaces it with the full
    // one.
    UpdatePreview(false);
    UpdateLabels();
}

void TFormTextureProperty::PaintBoxFillAlphaMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    SliderDown(densitySlider, x, y, true);
}

void TFormTextureProperty::PaintBoxFillAlphaMouseMove(TObject*, TShiftState, int x, int y) {
    // The slider sees every move, but the repaint and the preview run only while its thumb is
    // being dragged.
    densitySlider.MouseMove(x, y);
    if (!densitySlider.dragging) return;
    PaintDensitySlider();
    UpdatePreview(true);
}

void TFormTextureProperty::PaintBoxFillAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    CWaitCursorScope wait;
    densitySlider.MouseUp();
    PaintDensitySlider();
    UpdatePreview(false);
    // The slider and the up-down each hold the density, so the up-down is brought into line once
    // the drag has ended.
    UpDownFillAlpha->SetPosition(int(densitySlider.GetValue(0)));
}

void TFormTextureProperty::UpDownFillAlphaClick(TObject*, TUDBtnType) {
    CWaitCursorScope wait;
    densitySlider.SetValue(0, UpDownFillAlpha->Position());
    PaintDensitySlider();
    UpdatePreview(false);
}

void TFormTextureProperty::EditFillAlphaKeyUp(TObject*, uint16_t&, TShiftState) {
    int32_t n;
    // Text that can't be read as a whole number leaves the slider, the up-down and the preview as
    // they were.
    if (!platform::ReadFieldInteger(EditFillAlpha->Text(), &n)) return;
    CWaitCursorScope wait;
    UpDownFillAlpha->SetPosition(n);
    densitySlider.SetValue(0, n);
    PaintDensitySlider();
    UpdatePreview(false);
}

void TFormTextureProperty::PaintBoxColorMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    // The hue matters only to a 32-bit pattern. For the other depths the thumb still moves, but no
    // preview is drawn.
    SliderDown(hueSlider, x, y, depth == 32);
    UpdateLabels();
}

void TFormTextureProperty::PaintBoxColorMouseMove(TObject*, TShiftState, int x, int y) {
    hueSlider.MouseMove(x, y);
    if (!hueSlider.dragging) return;
    PaintHueSlider();
    if (depth == 32) UpdatePreview(true);
    UpdateLabels();
}

void TFormTextureProperty::PaintBoxColorMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    CWaitCursorScope wait;
    hueSlider.MouseUp();
    PaintHueSlider();
    if (depth == 32) UpdatePreview(false);
    UpdateLabels();
}

void TFormTextureProperty::PaintBoxDegMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    SliderDown(angleSlider, x, y, true);
    UpdateLabels();
}

void TFormTextureProperty::PaintBoxDegMouseMove(TObject*, TShiftState, int x, int y) {
    angleSlider.MouseMove(x, y);
    if (!angleSlider.dragging) return;
    PaintAngleSlider();
    UpdatePreview(true);
    UpdateLabels();
    // The up-down takes whole degrees, cut towards zero: 44.9 shows as 44 and -44.9 as -44. The
    // slider keeps the fraction, and the fill uses the slider's value.
    UpDownDeg->SetPosition(int(Angle()));
}

void TFormTextureProperty::PaintBoxDegMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    CWaitCursorScope wait;
    angleSlider.MouseUp();
    PaintAngleSlider();
    UpdatePreview(false);
    UpDownDeg->SetPosition(int(Angle()));
}

void TFormTextureProperty::UpDownDegClick(TObject*, TUDBtnType) {
    CWaitCursorScope wait;
    angleSlider.SetValue(0, UpDownDeg->Position());
    PaintAngleSlider();
    UpdatePreview(false);
}

void TFormTextureProperty::EditDegKeyUp(TObject*, uint16_t&, TShiftState) {
    int32_t n;
    if (!platform::ReadFieldInteger(EditDeg->Text(), &n)) return;
    CWaitCursorScope wait;
    UpDownDeg->SetPosition(n);
    angleSlider.SetValue(0, n);
    PaintAngleSlider();
    UpdatePreview(false);
}

void TFormTextureProperty::CheckBox45Click(TObject*) {
    // Changes only the step of the up-down arrows; the slider and typed angles can still take
    // values between multiples of 45.
    UpDownDeg->SetIncrement(CheckBox45->Checked() ? 45 : 1);
}

void TFormTextureProperty::CheckBoxSelectClick(TObject*) {
    // PreviewPastePattern reads the tick itself, so a new preview is enough to add or drop the
    // selection mask.
    UpdatePreview(true);
}

void TFormTextureProperty::ComboBoxZoomSelect(TObject*) {
    // Nothing is stored here: GetZoom parses the box's text each time it is asked.
    UpdatePreview(false);
}

void TFormTextureProperty::ComboBoxZoomKeyUp(TObject*, uint16_t&, TShiftState) {
    UpdatePreview(false);
}

TFormTextureProperty::~TFormTextureProperty() {
    if (FormTextureProperty == this) FormTextureProperty = nullptr;
    DestroyComponents();
}

// Gives the dialog a usable state before any file is loaded: buffers of the sample's size, a
// built-in pattern, the level chains and the slider ranges. It reads the sizes of the paint boxes,
// so the controls must already be placed.
void TFormTextureProperty::FormCreate(TObject*) {
    composed.Resize(PaintBox->Width(), PaintBox->Height());
    sample.Resize(PaintBox->Width(), PaintBox->Height());
    FillPatternChecker(&sample);
    // The starting pattern is a 32-bit checker: white 16-pixel squares at the top left and bottom
    // right, on opaque black.
    pattern32.Resize(32, 32);
    pattern32.Fill(0xFF000000);
    pattern32.FillRect(0, 0, 16, 16, 0xFFFFFFFF);
    pattern32.FillRect(16, 16, 16, 16, 0xFFFFFFFF);
    pattern8.Resize(32, 32);
    pattern8.Fill(0);
    pattern1.Resize(32, 32);
    pattern1.Fill(0);
    depth = 32;
    // Each chain must know its full-size tile before BuildFillSource resizes and rebuilds the
    // levels from it.
    levels32.SetLevel0(&fill32);
    levels8.SetLevel0(&fill8);
    levels1.SetLevel0(&fill1);
    BuildFillSource(32);
    // Each slider gets exactly one thumb, and index 0 in the SetValue and GetValue calls elsewhere
    // refers to it. Without AddThumb there would be no value to read.
    struct {
        CMultiTrackBar* slider;
        TPaintBox* box;
        double lo, hi, value;
    } sliders[] = {{&densitySlider, PaintBoxFillAlpha, 0, 100, 100},
                   {&hueSlider, PaintBoxColor, 0, 360, 0},
                   {&angleSlider, PaintBoxDeg, -180, 180, 0}};
    for (auto& s : sliders) {
        s.slider->SetBounds(0, 0, s.box->Width(), s.box->Height());
        s.slider->SetRange(s.lo, s.hi);
        s.slider->AddThumb(s.value);
    }
    offsetX = offsetY = 0;
    dragging = false;
}

void TFormTextureProperty::FormShow(TObject*) {
    // The move cursor appears only with an active view, since without one there is no document
    // preview to follow the drag.
    PaintBox->SetCursor(HostActiveView() ? crSizeAll : crNo);
}

void TFormTextureProperty::FormPaint(TObject*) {
    Paint();
}

// Shared start of a press on any of the three sliders. The address tells which one to repaint, and
// previewIt lets the hue slider skip a preview that its value wouldn't change.
void TFormTextureProperty::SliderDown(CMultiTrackBar& slider, int x, int y, bool previewIt) {
    slider.MouseDown(x, y);
    if (&slider == &densitySlider) PaintDensitySlider();
    if (&slider == &hueSlider) PaintHueSlider();
    if (&slider == &angleSlider) PaintAngleSlider();
    if (previewIt) UpdatePreview(true);
}

// Puts every setting back, the angle and the offset included, which ResetForNewPattern leaves
// alone. Sliders and up-downs are set separately because each keeps its own value, and one preview
// at the end serves all the changes.
void TFormTextureProperty::ButtonResetClick(TObject*) {
    densitySlider.SetValue(0, 100);
    UpDownFillAlpha->SetPosition(100);
    hueSlider.SetValue(0, 0);
    ComboBoxZoom->SetText("100");
    offsetX = offsetY = 0;
    angleSlider.SetValue(0, 0);
    UpDownDeg->SetPosition(0);
    UpdatePreview(false);
    UpdateLabels();
    Paint();
}

// Maps the slider's percentage to 0..255 and rounds halves away from zero: 100 gives 255, and 50
// gives 127.5, which becomes 128.
int32_t TFormTextureProperty::GetDensity() const {
    const double v = densitySlider.GetValue(0) * 255 * 0.01;
    return int32_t(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Reads the zoom box as a percentage and returns a factor: "200" gives 2.0. Unreadable text counts
// as 1.0, and the result is held within 0.05 and 100, so "3" gives 0.05. PaintBoxMouseMove divides
// by it, so it must never be zero.
double TFormTextureProperty::GetZoom() const {
    double z;
    if (!platform::ReadFieldReal(ComboBoxZoom->Text(), &z)) return 1.0;
    z *= 0.01;
    // Written as a negated comparison so that a value that isn't a number also ends up at the
    // lower limit.
    if (!(z >= 0.05)) z = 0.05;
    if (z > 100.0) z = 100.0;
    return z;
}

void TFormTextureProperty::UpdateLabels() {
    // The sign is turned round because a drag to the right lowers offsetX: with no angle and both
    // zooms at 1, 10 pixels to the right make it -10 and the label reads 10.
    LabelX->SetCaption("X : " + std::to_string(int64_t(-offsetX)));
    LabelY->SetCaption("Y : " + std::to_string(int64_t(-offsetY)));
    LabelColor->SetCaption(std::to_string(int32_t(Hue())));
    LabelDeg->SetCaption(GetMessageText(75));
}

// Density, hue and zoom start afresh for another pattern, while the angle and the offset carry
// over. No preview is drawn from here.
void TFormTextureProperty::ResetForNewPattern() {
    densitySlider.SetValue(0, 100);
    UpDownFillAlpha->SetPosition(100);
    hueSlider.SetValue(0, 0);
    ComboBoxZoom->SetText("100");
}

void TFormTextureProperty::UpdatePreview(bool fast) {
    // This test lets every handler call freely: with no document open, a change only alters the
    // settings.
    if (HostActiveView()) PreviewPastePattern(this, fast);
}

void TFormTextureProperty::Paint() {
    // The frame is drawn on a copy, so sample keeps the bare pattern and can be composed again at
    // every paint.
    composed.CopyFrom(0, 0, sample);
    composed.DrawRectOutline(0, 0, composed.width, composed.height, 0xFF000000, 196);
    // Draws on the form itself at the paint box's position, whereas the sliders draw on the
    // canvases of their own boxes.
    composed.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
    PaintDensitySlider();
    PaintHueSlider();
    PaintAngleSlider();
}

void TFormTextureProperty::PaintDensitySlider() {
    densitySlider.Render();
    // The slider has been rendered into its own buffer by now; without a canvas only the copy to
    // the screen is skipped.
    if (TCanvas* c = PaintBoxFillAlpha->Canvas()) densitySlider.view.BltToDC(c->Handle(), 0, 0);
}
void TFormTextureProperty::PaintHueSlider() {
    hueSlider.Render();
    if (TCanvas* c = PaintBoxColor->Canvas()) hueSlider.view.BltToDC(c->Handle(), 0, 0);
}
void TFormTextureProperty::PaintAngleSlider() {
    angleSlider.Render();
    if (TCanvas* c = PaintBoxDeg->Canvas()) angleSlider.view.BltToDC(c->Handle(), 0, 0);
}

// The three release methods shrink the bitmap to a single pixel and drop its tiles and reduced
// levels, so that only the depth in use keeps its pixels in memory. The bitmap stays a valid
// object that the next load can resize.
void TFormTextureProperty::ReleaseSource1Bit() {
    pattern1.Resize(1, 1);
    fill1.DeleteTiles();
    levels1.ClearLevels();
}
void TFormTextureProperty::ReleaseSource8Bit() {
    pattern8.Resize(1, 1);
    fill8.DeleteTiles();
    levels8.ClearLevels();
}
void TFormTextureProperty::ReleaseSource32Bit() {
    pattern32.Resize(1, 1);
    fill32.DeleteTiles();
    levels32.ClearLevels();
}

// Cuts the bitmap of the given depth into tiles, then fits the levels to the new size and fills
// them. The order matters, as the levels are computed from the tiles. Any depth other than 1 or 8
// is taken as 32.
void TFormTextureProperty::BuildFillSource(int32_t bits) {
    if (bits == 1) {
        BuildFillSource1(&fill1, pattern1);
        levels1.ResizeLevels();
        levels1.RebuildLevels();
    } else if (bits == 8) {
        BuildFillSource8(&fill8, pattern8);
        levels8.ResizeLevels();
        levels8.RebuildLevels();
    } else {
        BuildFillSource32(&fill32, pattern32);
        levels32.ResizeLevels();
        levels32.RebuildLevels();
    }
}

bool TFormTextureProperty::LoadPasteSource(const std::string& path, int32_t sampleWidth, int32_t sampleHeight,
                                           std::string* why) {
    // The same file again keeps its source and also the density, hue and zoom the user last set.
    if (path == patternPath) return true;
    CWaitCursorScope wait;
    // Answers 1 or 8 when the file was read into the matching plane; any other answer sends it on
    // to the colour reader below.
    const int32_t bits = ReadPatternPlanes(path, &pattern1, &pattern8);
    // The sample is repainted with the checker first because the pattern is laid over it, and
    // traces of the previous one would remain otherwise.
    FillPatternChecker(&sample);
    // A pattern at least four times the sample on both sides is shown from level 2, so that more
    // than a corner of it is visible. For a 300 by 256 sample, 1200 by 1024 qualifies, while 1200
    // by 1000 is tiled at full size.
    const bool big = [&] {
        const int32_t w = bits == 1 ? pattern1.width : pattern8.width, h = bits == 1 ? pattern1.height : pattern8.height;
        return w >= sampleWidth * 4 && h >= sampleHeight * 4;
    }();
    TBltInfo32 byCoverage;
    byCoverage.mode = 4;
    if (bits == 1) {
        depth = 1;
        // pattern1 already holds the new pixels at this point, so only the other two depths may be
        // released.
        ReleaseSource8Bit();
        ReleaseSource32Bit();
        BuildFillSource(1);
        if (big && levels1.levels[2])
            BltTile8ToImage32(byCoverage, &sample, 0, 0, levels1.levels[2]);
        else
            TilePatternOver1(&sample, pattern1);
    } else if (bits == 8) {
        depth = 8;
        ReleaseSource1Bit();
        ReleaseSource32Bit();
        BuildFillSource(8);
        if (big && levels8.levels[2])
            BltTile8ToImage32(byCoverage, &sample, 0, 0, levels8.levels[2]);
        else
            TilePatternOver8(&sample, pattern8);
    } else {
        if (!ReadPatternPicture(path, &pattern32, why)) {
            // Nothing of the old pattern may be pasted under the new name, and a retry reads again.
            ReleaseSource1Bit();
            ReleaseSource8Bit();
            ReleaseSource32Bit();
            patternPath.clear();
            ResetForNewPattern();
            return false;
        }
        depth = 32;
        ReleaseSource1Bit();
        ReleaseSource8Bit();
        BuildFillSource(32);
        TBltInfo32 over;
        over.mode = 12;
        if (pattern32.width >= sampleWidth * 4 && pattern32.height >= sampleHeight * 4 && levels32.levels[2])
            BltTile32ToImage32(over, &sample, 0, 0, levels32.levels[2]);
        else
            TilePatternOver32(&sample, pattern32);
    }
    // Recorded only after the source is complete, because the test at the top takes a matching
    // path as proof that it is loaded.
    patternPath = path;
    ResetForNewPattern();
    return true;
}

void PreviewPastePattern(TFormTextureProperty* d, bool fast) {
    CMangaView* view = HostActiveView();
    CMangaEngine* doc = HostActiveDocument();
    if (!view || !doc) return;
    // The preview is begun before its rectangle, mask and tiles are used further down.
    view->BeginFilterPreview();
    const NRECT r = view->GetPreviewLayerRect();
    CMangaLayer* layer = doc->GetActiveLayer();
    if (!layer || !layer->IsRaster()) {
        // The preview has already begun, so the canvas is redrawn even though nothing is filled.
        HostRedrawActiveCanvas();
        return;
    }
    // The mask limits the preview only when the selection has tiles and the box is ticked. The
    // tick belongs to the preview alone: RunPaste doesn't look at it.
    CMangaSelect* select = doc->GetActiveSelect();
    const CImageTile8* mask =
        select && select->mask.HasTiles() && d->CheckBoxSelect->Checked() ? view->previewMask : nullptr;
    const double viewZoom = HostActiveZoom();
    double scale = 1.0, rest = 1.0;
    // The level follows the view's zoom here, whereas RunPaste picks one by the pattern's zoom.
    const int32_t level = SelectMipLevel(viewZoom, &scale, &rest);
    TTextureFillParam p;
    p.density = d->GetDensity();
    // The layer's offset is brought to the level's scale here; the pattern's offset goes in
    // unscaled, next to p.scale.
    p.layerOffsetX = int32_t(layer->prop.ofsx * scale);
    p.layerOffsetY = int32_t(layer->prop.ofsy * scale);
    p.patternOffsetX = int32_t(d->offsetX);
    p.patternOffsetY = int32_t(d->offsetY);
    p.scale = scale;
    p.hue = d->Hue();
    p.zoom = d->GetZoom();
    p.protectAlpha = layer->prop.protectAlpha;
    p.angle = Radians(d->Angle());
    p.interpolate = !fast;
    CImageTile32* t32 = nullptr;
    // Exactly one of the three targets is set, by the layer's kind. A 1-bit layer seen at a zoom
    // of 0.5 or less is previewed in 8-bit tiles, which can hold the greys that shrinking
    // produces.
    CImageTile8* t8 = nullptr;
    CImageTile1* t1 = nullptr;
    if (layer->kind == CMangaLayer::kKind32)
        t32 = &view->previewTiles32;
    else if (layer->kind == CMangaLayer::kKind8 || viewZoom <= 0.5)
        t8 = &view->previewTiles8;
    else
        t1 = &view->previewTiles1;
    const TTextureDither dither = GetGradientDither(doc->system);
    // The repeat size comes from the full-size tile and stays fractional: a pattern 101 pixels
    // wide at a scale of 0.25 repeats every 25.25, which a count of whole pixels couldn't express.
    auto display = [&](auto& grid0) {
        return std::pair{float(grid0.width * scale), float(grid0.height * scale)};
    };
    if (d->depth == 32) {
        // A negative level or one that wasn't built draws no pattern; the 1-bit case below falls
        // back to its full-size tile instead.
        if (level >= 0 && d->levels32.levels[level]) {
            const auto [w, h] = display(d->fill32);
            FillTextureFrom32(t32, t8, t1, r, mask, *d->levels32.levels[level], w, h, p, dither);
        }
    } else if (d->depth == 8) {
        if (level >= 0 && d->levels8.levels[level]) {
            const auto [w, h] = display(d->fill8);
            FillTextureFrom8(t32, t8, t1, r, mask, *d->levels8.levels[level], w, h, p, dither);
        }
    } else if (level >= 1 && d->levels1.levels[level]) {
        // The reduced levels of a 1-bit pattern are 8-bit tiles, hence the 8-bit fill and its
        // dither.
        const auto [w, h] = display(d->fill1);
        FillTextureFrom8(t32, t8, t1, r, mask, *d->levels1.levels[level], w, h, p, dither);
    } else {
        const auto [w, h] = display(d->fill1);
        FillTextureFrom1(t32, t8, t1, r, mask, d->fill1, w, h, p);
    }
    HostRedrawActiveCanvas();
}

bool TFormTextureProperty::RunPaste(TForm* owner) {
    CMangaEngine* doc;
    CMangaLayer* layer;
    {
        // The block ends the wait cursor before the dialog opens; in the outer scope it would last
        // through ShowModal.
        CWaitCursorScope wait;
        doc = HostActiveDocument();
        layer = doc ? doc->GetActiveLayer() : nullptr;
        PreviewPastePattern(this, false);
        // OK needs a visible, unlocked raster layer. Otherwise the dialog still opens and can only
        // be cancelled.
        BitBtnOk->SetEnabled(layer && layer->IsRaster() && layer->prop.visible && !layer->prop.locked);
        LabelHue->SetEnabled(depth == 32);
        const int32_t w = depth == 1 ? pattern1.width : depth == 8 ? pattern8.width : pattern32.width;
        const int32_t h = depth == 1 ? pattern1.height : depth == 8 ? pattern8.height : pattern32.height;
        StatusBar->SetSimpleText(std::to_string(w) + " * " + std::to_string(h) + " pixel (" + std::to_string(depth) +
                                 "bpp)");
        UpdateLabels();
    }
    bool pasted = false;
    if (ShowModal() == mrOk && doc && layer) {
        CMangaSelect* select = doc->GetActiveSelect();
        // This area only decides whether to ask about a large fill; it isn't passed to the
        // command.
        NRECT area = select && select->mask.HasTiles() ? select->mask.GetPixelBounds()
                                                        : NRECT(0, 0, layer->GetWidth(), layer->GetHeight());
        bool go = true;
        // The limit equals 2048 * 2048, and that size already asks. The product is taken in 64
        // bits because a layer of 50000 by 50000 would overflow 32.
        if (int64_t(area.width) * area.height >= 4194304) {
            const std::string text = InLanguage(kPatternPasteLargeQuestion) + "\n\n" +
                                     std::to_string(area.width) + " * " + std::to_string(area.height) +
                                     " pixel";
            go = ShowMessageBox(owner, text, kMessageIconInformation, kMessageButtonsOkCancel) == kMessageAnswerOk;
        }
        // Either host callback may be unset. Without a controller, or after a refusal of the
        // question, nothing is filled and the answer is false.
        CMangaEvent* event = BrushPanelHost().activeController ? BrushPanelHost().activeController() : nullptr;
        if (go && event) {
            ProgressBegin(false);
            TTextureFillParam p;
            p.density = GetDensity();
            p.patternOffsetX = int32_t(offsetX);
            p.patternOffsetY = int32_t(offsetY);
            p.progress = GetProgramProgress();
            p.hue = Hue();
            p.zoom = GetZoom();
            p.protectAlpha = layer->prop.protectAlpha;
            p.angle = Radians(Angle());
            const HWND window = BrushPanelHost().activeCanvasWindow ? BrushPanelHost().activeCanvasWindow() : nullptr;
            if (depth == 1) {
                // A 1-bit pattern is always pasted from its full-size tile, so its zoom and offset
                // need no conversion.
                event->CmdFillTexture(window, nullptr, nullptr, &fill1, p);
            } else {
                double scale = 1.0, rest = 1.0;
                int32_t level = SelectMipLevel(p.zoom, &scale, &rest);
                if (level < 0) level = 0;
                // The chosen level is already reduced by scale, so the zoom is divided by it and
                // the offset multiplied. If a zoom of 0.5 picks a level of scale 0.5, the
                // remaining zoom is 1 and an offset of 40 becomes 20.
                p.zoom /= scale;
                p.patternOffsetX = int32_t(p.patternOffsetX * scale);
                p.patternOffsetY = int32_t(p.patternOffsetY * scale);
                // With no scaling left over and no angle, pattern pixels fall one to one on layer
                // pixels, and interpolating would gain nothing.
                p.interpolate = rest != 1.0 || p.angle != 0;
                if (depth == 32)
                    event->CmdFillTexture(window, levels32.levels[level], nullptr, nullptr, p);
                else
                    event->CmdFillTexture(window, nullptr, levels8.levels[level], nullptr, p);
            }
            ProgressEnd();
            pasted = true;
        }
    }
    // Runs after Cancel as well as after a paste, so the preview begun by PreviewPastePattern
    // doesn't outlive the dialog.
    if (CMangaView* view = HostActiveView()) view->EndFilterPreview();
    HostRedrawActiveCanvas();
    return pasted;
}

}  // namespace tavu
