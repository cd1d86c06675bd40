/*
 * Draws parallel speed lines at a chosen angle, adding an angle, a taper, a halftone choice and
 * two presets to the shared line-effect dialog. The angle can be typed, picked or dragged on an
 * arrow image, and each way ends in the combo's text, which GetAngle turns into radians. The base
 * class supplies the common settings; ReadOwn adds this dialog's part both for ReadParams and for
 * Draw.
 */
#include "filter_dialogs/form_filter_ryusen.h"

#include <cmath>
#include <numbers>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/speed_lines.h"
#include "image/line_aa.h"
#include "image/safe_math.h"
#include "platform/field_number.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/input_cursors.h"

namespace tavu {

using namespace platform;

TFormFilterRyusen* FormFilterRyusen = nullptr;

namespace {

// One set of starting values. The bars follow the order of the base dialog's sliders, and the
// angle is text in degrees because it goes straight into the combo.
struct TRyusenPreset {
    int32_t bars[6];
    const char* angle;
    bool taper;
};

// "デフォルト設定" and "万線設定": the six sliders, the angle and the taper.
constexpr TRyusenPreset kPresets[] = {
    {{75, 33, 25, 20, 20, 0}, "90", true},
    {{100, 25, 25, 0, 0, 0}, "0", false},
};

}  // namespace

TFormFilterRyusen::TFormFilterRyusen() : TLineEffectDialog("TFormFilterRyusen", 616, 317, 216, 8) {
    FormFilterRyusen = this;
    SetBorderStyle(TBorderStyle::Sizeable);
    // The first preset supplies the defaults, and the 75 set on the length slider below equals its
    // first bar.
    defaults_.assign(kPresets[0].bars, kPresets[0].bars + 6);
    TrackBarLen->SetPosition(75);
    // Rows are placed relative to the end of the base class's controls, so they move along if that
    // class gains a row.
    const int32_t top = NextRowTop();
    LabelAngle = new TLabel(this, "LabelAngle");
    LabelAngle->SetBounds(216, top + 6, 80, 13);
    ComboBoxRad = new TComboBox(this, "ComboBoxRad", TComboBoxStyle::DropDown);
    ComboBoxRad->SetBounds(300, top, 70, 21);
    LabelDeg = new TLabel(this, "LabelDeg");
    LabelDeg->SetBounds(376, top + 6, 20, 13);
    CheckBoxNuki = new TCheckBox(this, "CheckBoxNuki");
    CheckBoxNuki->SetBounds(216, top + 30, 120, 17);
    CheckBoxNuki->SetChecked(true);
    CheckBoxHalftone = new TCheckBox(this, "CheckBoxHalftone");
    CheckBoxHalftone->SetBounds(340, top + 30, 140, 17);
    ComboBoxType = new TComboBox(this, "ComboBoxType");
    ComboBoxType->SetBounds(420, top, 140, 21);
    CheckBoxAADraw->SetBounds(216, top + 54, 160, 17);
    PaintBox = new TPaintBox(this, "PaintBox");
    PaintBox->SetBounds(8, 8, 200, 293);
    PaintBox->SetCursor(crHandPoint);
    PaintBox->OnPaint = [this](TObject*) { DrawPaintBox(); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { PaintBoxMouseMove(shift, x, y); };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { mouseReleased = true; };
    paintImage.Resize(PaintBox->Width(), PaintBox->Height());
    ApplyFormTexts(this, kFormFilterRyusenTexts, kFormFilterRyusenTextCount);
    // The items come from the form texts, so this has to follow ApplyFormTexts.
    ComboBoxType->SetItemIndex(0);
    StatusBar->SetSimplePanel(true);
    CheckBoxNuki->OnClick = [this](TObject*) {
        // While updating is set, a change made by code neither saves the state nor starts a
        // preview.
        if (updating) return;
        SaveState();
        UpdatePreview(false);
    };
    CheckBoxAADraw->OnClick = CheckBoxNuki->OnClick;
    ComboBoxRad->OnSelect = [this](TObject*) { AngleChanged(); };
    // Selecting from the list and typing raise different events, so both are tied to the same
    // method.
    ComboBoxRad->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { AngleChanged(); };
    ComboBoxType->OnSelect = [this](TObject*) { ButtonResetClick(); };
    CheckBoxHalftone->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        const TLanguageText& text =
            CheckBoxHalftone->Checked() ? kFormFilterRyusenHalftoneOn : kFormFilterRyusenHalftoneOff;
        StatusBar->SetSimpleText(InLanguage(text));
    };
}

// Reads the degrees into a member, so the number lasts beyond the call, then converts it: 90 / 360
// * 2 * pi is pi / 2.
double TFormFilterRyusen::GetAngle() const {
    platform::ReadFieldInteger(ComboBoxRad->Text(), &heldDegrees_);
    return heldDegrees_ / 360.0 * 2 * std::numbers::pi;
}

void TFormFilterRyusen::ReadOwn(TSpeedLineParam* p) const {
    p->taper = CheckBoxNuki->Checked();
    p->angle = GetAngle();
}

void TFormFilterRyusen::ReadParams(TSpeedLineParam* p) {
    ReadCommon(p);
    ReadOwn(p);
}

void TFormFilterRyusen::AngleChanged() {
    if (updating) return;
    SaveState();
    UpdatePreview(false);
    DrawPaintBox();
}

bool TFormFilterRyusen::HalftoneResult() const { return CheckBoxHalftone->Checked(); }

void TFormFilterRyusen::PlaceEffect(CMangaEngine& doc) {
    CMangaLayer* layer = doc.GetActiveLayer();
    // The halftone choice is offered on one-bit layers alone; with no layer the box is disabled as
    // well.
    CheckBoxHalftone->SetEnabled(layer && layer->kind == CMangaLayer::kKind1);
}

void TFormFilterRyusen::Draw(const TLineEffectParam& settings, const TLineEffectTarget& t, const NRECT& extent,
                             double scale) {
    TSpeedLineParam p;
    // Copies just the base part of the parameters. The taper and angle are not in it, so ReadOwn
    // must fill them before anything is drawn.
    static_cast<TLineEffectParam&>(p) = settings;
    ReadOwn(&p);
    // The first grid that is set decides the depth, and with none set nothing is drawn. The 32-bit
    // grid takes a colour, the other two an ink value.
    if (t.grid32) DrawSpeedLines32(p, t.grid32, extent, scale, t.colour);
    else if (t.grid8) DrawSpeedLines8(p, t.grid8, extent, scale, t.ink);
    else if (t.grid1) DrawSpeedLines1(p, t.grid1, extent, scale, t.ink);
}

void TFormFilterRyusen::ResetOwnControls() {
    // Only index 1 selects the second preset; any other index, including no selection, falls back
    // to the first.
    const TRyusenPreset& preset = kPresets[ComboBoxType->ItemIndex() == 1 ? 1 : 0];
    defaults_.assign(preset.bars, preset.bars + 6);
    ComboBoxRad->SetText(preset.angle);
    CheckBoxNuki->SetChecked(preset.taper);
    DrawPaintBox();
}

void TFormFilterRyusen::DrawPaintBox() {
    if (!paintImage.pixels) return;
    paintImage.FillChecker(0xFFFFFFFF, 0xFFE8E8E8, 8);
    const double a = GetAngle(), c = std::cos(a), s = std::sin(a);
    // A thin triangle around the origin, with its tip at (50, 0) and its tail 10 pixels wide at x
    // = -50.
    const double arrow[3][2] = {{50, 0}, {-50, 5}, {-50, -5}};
    double pts[3][2];
    for (int i = 0; i < 3; ++i) {
        // A plain rotation. Image y grows downwards, so a positive angle turns the arrow
        // clockwise: at 90 degrees the tip (50, 0) moves to (0, 50), below the centre.
        pts[i][0] = arrow[i][0] * c - arrow[i][1] * s;
        pts[i][1] = arrow[i][0] * s + arrow[i][1] * c;
    }
    int32_t mx = paintImage.width / 2, my = paintImage.height / 2;
    // The outline is drawn twice, the second time one pixel further right and down, so the first
    // colour stays visible as an edge against the checkerboard.
    for (const uint32_t colour : {0xFFFFFFFFu, 0xFFFF0000u}) {
        for (int i = 0; i < 3; ++i) {
            const double* p = pts[i];
            // The remainder leads from the last corner back to the first and closes the triangle.
            const double* q = pts[(i + 1) % 3];
            DrawLineAA32(&paintImage, int32_t(mx + p[0]), int32_t(my + p[1]), int32_t(mx + q[0]), int32_t(my + q[1]),
                         colour, 255);
        }
        ++mx;
        ++my;
    }
    if (TCanvas* canvas = PaintBox->Canvas()) paintImage.BltToDC(canvas->Handle(), 0, 0);
}

void TFormFilterRyusen::PaintBoxMouseMove(TShiftState shift, int x, int y) {
    if (!(shift & ssLeft)) return;
    // Measured from the middle of the box, where the arrow is centred, so the arrow points at the
    // mouse.
    const int32_t dx = x - PaintBox->Width() / 2, dy = y - PaintBox->Height() / 2;
    // Gives whole degrees from -180 to 180, cut towards zero. With dx = 0 and dy = 50 the result
    // is 90, which matches the downward arrow; dx = dy = -50 gives -135.
    const int32_t degrees = int32_t(SafeAtan2(dy, dx) * 180 / std::numbers::pi);
    ComboBoxRad->SetText(std::to_string(degrees));
    DrawPaintBox();
    PaintBox->Invalidate();
    // The angle handlers hang on selection and key release, so a drag asks for its own preview,
    // passing true where they pass false.
    UpdatePreview(true);
}

}  // namespace tavu
