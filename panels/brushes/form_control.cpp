/*
 * Builds and runs the tool options window: a stack of panels under a common header, of which
 * ShowToolPanel shows the one that PanelForCurrentTool picks. The options live twice, in the
 * controls and in the paint state; ApplyToPaintState copies controls to state, on the timer, from
 * handlers and before saving, while ShowPaintState copies back after the stored options are
 * loaded. The fill opacity goes its own way through the slider handlers. FormCreate has to run
 * before the previews or the line width are used, since it sizes the buffers and attaches the
 * width editor.
 */
#include "panels/brushes/form_control.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "document/control_options.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tool_state.h"
#include "image/blend_pixel.h"
#include "image/blt_info.h"
#include "image/image_view.h"
#include "image/plot_pixel.h"
#include "image/runtime_info.h"
#include "image/safe_math.h"
#include "input/manga_event.h"
#include "panels/brushes/gradient_sample.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/field_number.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_timer.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_canvas.h"
#include "support/config_file.h"
#include "support/number_text.h"
#include "widgets/place_control.h"
#include "widgets/tool_window_placement.h"

namespace tavu {

using namespace platform;

// Set by the constructor and cleared by the destructor, so it is null while no tool options window
// exists.
TFormControl* FormControl = nullptr;

namespace {

// Width shared by the panels; ShowToolPanel takes the window's content width from the panel it
// shows, so controls have to fit within these 185 pixels.
constexpr int kPanelWidth = 185;
// Height of the strip above the panels that holds the tool picture and LabelTool. The picture box
// ends at 4 + 22 = 26, inside the 32 pixels.
constexpr int kHeader = 32;

// All panels get the same position and start hidden, because they lie on top of each other and
// ShowToolPanel reveals a single one. The height given here also decides the window height while
// the panel is shown.
TPanel* MakePanel(TForm* form, const char* name, int height) {
    TPanel* panel = Place(new TPanel(form, name), 0, kHeader, kPanelWidth, height);
    panel->SetBevelOuter(TBevelCut::None);
    panel->Hide();
    return panel;
}

TCheckBox* Check(TWinControl* parent, const char* name, const std::string& caption, int x, int y, bool on,
                 int width = 170) {
    TCheckBox* box = Place(new TCheckBox(parent, name), x, y, width, 17);
    box->SetCaption(caption);
    box->SetChecked(on);
    return box;
}

TLabel* Text(TWinControl* parent, const char* name, const std::string& caption, int x, int y) {
    TLabel* label = Place(new TLabel(parent, name), x, y, 50, 13);
    label->SetCaption(caption);
    return label;
}

// An index of -1 leaves the list without a selection, which ApplyToPaintState later reads as entry
// 0. The default style allows only listed entries; the rounding ratios pass DropDown so that a
// number can be typed as well.
TComboBox* List(TWinControl* parent, const char* name, std::initializer_list<std::string> items, int x, int y,
                int width, int index, TComboBoxStyle style = TComboBoxStyle::DropDownList) {
    TComboBox* combo = Place(new TComboBox(parent, name, style), x, y, width, 21);
    for (const std::string& item : items) combo->Items().Add(item);
    combo->SetItemIndex(index);
    return combo;
}

// An edit with its up-down, the up-down following the edit's number while it lies in the range.
TUpDown* Spin(TWinControl* parent, const char* editName, const char* upDownName, TEdit** edit, int x, int y,
              int min, int max, int position) {
    *edit = Place(new TEdit(parent, editName), x, y, 40, 21);
    // The button sits directly right of the 40 pixel edit. A caller that changes the edit's width
    // has to move the up-down too, as the fill opacity, threshold and extend rows do.
    TUpDown* upDown = Place(new TUpDown(parent, upDownName), x + 40, y, 15, 21);
    // The range and the edit are set before the position, so that the starting number is applied
    // with both already in place.
    upDown->SetMin(min);
    upDown->SetMax(max);
    upDown->SetAssociate(*edit);
    upDown->SetPosition(position);
    return upDown;
}

// The shape options the fill and the selection tools share, from the row at top down: anti-aliasing,
// the centre, odd-even and fixed aspect, and rounding with its ratio in percent. Each check box whose
// caption needs a row of its own in one language or the other has one. The controls are named after
// the tool ("CheckBoxFillAA", "ComboBoxSelectRound" ...).
std::tuple<TCheckBox*, TCheckBox*, TCheckBox*, TCheckBox*, TCheckBox*, TLabel*, TComboBox*, TUpDown*, TLabel*>
AddShapeRows(TPanel* panel, const std::string& tool, int top) {
    // Builds a control name from kind, tool and suffix: "CheckBox", "Fill" and "AA" give
    // "CheckBoxFillAA". The result is a temporary string, so its c_str() may only be used within
    // the same call expression.
    auto named = [&tool](const char* kind, const char* what) { return std::string(kind) + tool + what; };
    TCheckBox* aa =
        Check(panel, named("CheckBox", "AA").c_str(), Sjis(u8"アンチエイリアシング"), 4, top, true, 140);
    TCheckBox* center =
        Check(panel, named("CheckBox", "Center").c_str(), Sjis(u8"中央"), 4, top + 18, false, 70);
    TCheckBox* oddEven =
        Check(panel, named("CheckBox", "OddEven").c_str(), Sjis(u8"奇偶規則"), 4, top + 36, false, 80);
    TCheckBox* aspect =
        Check(panel, named("CheckBox", "Aspect").c_str(), Sjis(u8"縦横比固定"), 90, top + 36, false, 90);
    TCheckBox* round =
        Check(panel, named("CheckBox", "Round").c_str(), Sjis(u8"丸める"), 4, top + 56, false, 60);
    TLabel* rate = Text(panel, named("Label", "RoundRate").c_str(), Sjis(u8"曲率"), 70, top + 58);
    TComboBox* ratio = List(panel, named("ComboBox", "Round").c_str(), {"100", "80", "60", "40", "20"}, 100,
                            top + 54, 50, -1, TComboBoxStyle::DropDown);
    // The combo box has no selected entry, so its starting text is set by hand to match the
    // up-down's 100. The ratio itself is read from the up-down's position, not from the list
    // index.
    ratio->SetText("100");
    TUpDown* upDown = Place(new TUpDown(panel, named("UpDown", "Round")), 150, top + 54, 15, 21);
    upDown->SetMin(0);
    upDown->SetMax(100);
    upDown->SetIncrement(5);
    upDown->SetAssociate(ratio);
    upDown->SetPosition(100);
    TLabel* percent = Text(panel, named("Label", "RoundRatePercent").c_str(), "%", 168, top + 58);
    // The order has to match the std::tie lists in the constructor. The first five are all
    // TCheckBox pointers, so a swapped pair would still compile and connect the wrong option to a
    // member.
    return {aa, center, oddEven, aspect, round, rate, ratio, upDown, percent};
}

}  // namespace

// Creates every control and connects the handlers, but leaves sizes, placement and stored options
// to FormCreate, which runs through OnCreate. The captions are Japanese with a few English or
// neutral ones, and the control names are the identifiers given as second argument.
TFormControl::TFormControl()
    : TToolWindow("TFormControl", TBorderStyle::ToolWindow, kControlWindowSection, false) {
    FormControl = this;
    SetBorderIcons(0);
    SetCaption(Sjis(u8"ツールオプション"));
    SetFont("Tahoma", 11);
    PaintBoxTool = Place(new TPaintBox(this, "PaintBoxTool"), 4, 4, 24, 22);
    // Stays hidden because it only marks a place: DrawToolPicture reads its Left and Top and draws
    // straight onto the window.
    PaintBoxTool->Hide();
    LabelTool = Text(this, "LabelTool", "", 36, 8);
    // Every 250 ms while enabled, the timer copies the controls into the paint state. This picks
    // up changes of controls that have no handler of their own, such as most check boxes.
    TimerUpdate = new TTimer(this, "TimerUpdate", 250);
    TimerUpdate->SetEnabled(false);

    // Check boxes whose captions need a whole row in one language or the other stand on rows of
    // their own, in the order they are read.
    PanelBrush = MakePanel(this, "PanelBrush", 127);
    LabelLatency = Text(PanelBrush, "LabelLatency", Sjis(u8"遅延補正"), 4, 6);
    ComboBoxBrushBuffer = List(PanelBrush, "ComboBoxBrushBuffer", {}, 70, 2, 50, -1);
    // The entries run from 0 to 20 in order, so the selected index is the value itself: entry "7"
    // has index 7, and ApplyToPaintState stores the index as BrushBuffer.
    for (int i = 0; i <= 20; ++i) ComboBoxBrushBuffer->Items().Add(IntToString(i));
    LabelRedraw = Text(PanelBrush, "LabelRedraw", Sjis(u8"描画補正"), 4, 30);
    LabelRedraw->SetHint("(C)");
    TrackBarBrushRedraw = Place(new TTrackBar(PanelBrush, "TrackBarBrushRedraw"), 60, 26, 70, 22);
    TrackBarBrushRedraw->SetMin(0);
    // The four positions 0 to 3 index the caption tables in UpdateCorrectionLabel; a larger
    // maximum needs more captions there.
    TrackBarBrushRedraw->SetMax(3);
    LabelRedrawValue = Text(PanelBrush, "LabelRedrawValue", Sjis(u8"[なし]"), 134, 30);
    CheckBoxBrushBezier = Check(PanelBrush, "CheckBoxBrushBezier", Sjis(u8"曲線補完"), 4, 50, false);
    CheckBoxBrushPress = Check(PanelBrush, "CheckBoxBrushPress", Sjis(u8"筆圧適用"), 4, 68, true);
    CheckBoxBrushAA = Check(PanelBrush, "CheckBoxBrushAA", Sjis(u8"アンチエイリアシング"), 4, 86, true, 140);
    CheckBoxBrushAA->SetHint(Sjis(u8"アンチエイリアシングを適用します"));
    CheckBoxBrushDither = Check(PanelBrush, "CheckBoxBrushDither", Sjis(u8"ディザ"), 4, 104, false, 55);

    PanelErase = MakePanel(this, "PanelErase", 93);
    CheckBoxErasePressureSize = Check(PanelErase, "CheckBoxErasePressureSize", Sjis(u8"筆圧サイズ"), 4, 4, true);
    CheckBoxErasePressureTrans = Check(PanelErase, "CheckBoxErasePressureTrans", Sjis(u8"筆圧透明度"), 4, 24, false);
    CheckBoxEraseFade = Check(PanelErase, "CheckBoxEraseFade", Sjis(u8"ソフトエッジ"), 4, 44, false);
    CheckBoxEraseDither = Check(PanelErase, "CheckBoxEraseDither", Sjis(u8"ディザ合成"), 4, 64, false);

    PanelDot = MakePanel(this, "PanelDot", 37);
    UpDownDot = Spin(PanelDot, "EditDot", "UpDownDot", &EditDot, 8, 8, 1, 3, 1);
    Text(PanelDot, "LabelDotUnit", "pixel", 68, 12);

    PanelStamp = MakePanel(this, "PanelStamp", 117);
    LabelStampMode = Text(PanelStamp, "LabelStampMode", Sjis(u8"モード"), 4, 6);
    // The code tests these entries by index: 0 copies from a source point in the image, 1 paints
    // the pattern. Reordering them would change the meaning in ApplyToPaintState, RefreshPreviews
    // and ComboBoxStampModeSelect.
    ComboBoxStampMode =
        List(PanelStamp, "ComboBoxStampMode", {Sjis(u8"コピー"), Sjis(u8"パターン")}, 50, 2, 84, 1);
    LabelStampType = Text(PanelStamp, "LabelStampType", Sjis(u8"タイプ"), 4, 30);
    // Index 0 gives the stamp brush a hard edge, while 1 and 2 both switch on its soft edge in
    // ApplyToPaintState.
    ComboBoxStampType = List(PanelStamp, "ComboBoxStampType",
                             {Sjis(u8"ソリッド"), Sjis(u8"なめらか"), Sjis(u8"ディザ合成")}, 50, 26, 84, 1);
    PaintBoxStamp = Place(new TPaintBox(PanelStamp, "PaintBoxStamp"), 8, 56, 50, 50);
    PaintBoxStamp2 = Place(new TPaintBox(PanelStamp, "PaintBoxStamp2"), 68, 56, 50, 50);

    PanelFill = MakePanel(this, "PanelFill", 147);
    LabelFillAlpha = Text(PanelFill, "LabelFillAlpha", Sjis(u8"濃度"), 4, 6);
    PaintBoxFillAlpha = Place(new TPaintBox(PanelFill, "PaintBoxFillAlpha"), 40, 4, 73, 18);
    UpDownFillAlpha = Spin(PanelFill, "EditFillAlpha", "UpDownFillAlpha", &EditFillAlpha, 116, 2, 1, 100, 100);
    // The opacity edit is narrower than the 40 pixels Spin gives it, so the up-down moves to 116 +
    // 35 = 151 to stay attached and leave room for the percent sign at 168.
    EditFillAlpha->SetWidth(35);
    UpDownFillAlpha->SetLeft(151);
    Text(PanelFill, "LabelFillAlphaPercent", "%", 168, 6);
    // With a top of 26 the last shape row begins at 26 + 54 = 80 and its controls end at 101, just
    // above the line width row at 110. Moving the rows means checking that gap and the panel
    // height.
    std::tie(CheckBoxFillAA, CheckBoxFillCenter, CheckBoxFillOddEven, CheckBoxFillAspect, CheckBoxFillRound,
             LabelFillRoundRate, ComboBoxFillRound, UpDownFillRound, LabelFillRoundRatePercent) =
        AddShapeRows(PanelFill, "Fill", 26);
    LabelFillWidth = Text(PanelFill, "LabelFillWidth", Sjis(u8"線幅"), 4, 114);
    EditFillWidth = Place(new TEdit(PanelFill, "EditFillWidth"), 40, 110, 50, 21);
    EditFillWidth->SetText("15");
    // This up-down has no associated edit, since the width may be in cm or inches and carry a
    // fraction. Its own position is not used as the width; clicks only give a direction to
    // UpDownFillWidthClick, and starting at 5000 of 10000 leaves room both ways.
    UpDownFillWidth = Place(new TUpDown(PanelFill, "UpDownFillWidth"), 90, 110, 15, 21);
    UpDownFillWidth->SetMin(0);
    UpDownFillWidth->SetMax(10000);
    UpDownFillWidth->SetPosition(5000);
    // The selected index is compared with kUnitPixel elsewhere, so the order of the entries has to
    // agree with the unit constants.
    ComboBoxFillWidth = List(PanelFill, "ComboBoxFillWidth", {"pixel", "cm", "inch"}, 110, 110, 65, 0);

    PanelBucket = MakePanel(this, "PanelBucket", 89);
    PanelWand = MakePanel(this, "PanelWand", 111);
    // The bucket and the wand share reference, threshold, extend and anti-aliasing rows. The loop
    // builds both with different names and then stores the pointers in the members of the matching
    // tool; only the last check box differs.
    for (int which = 0; which < 2; ++which) {
        TPanel* panel = which == 0 ? PanelBucket : PanelWand;
        const char* name = which == 0 ? "Bucket" : "Wand";
        Text(panel, which == 0 ? "LabelRefBucket" : "LabelRefWand", Sjis(u8"参照"), 4, 6);
        TComboBox* type = List(panel, which == 0 ? "ComboBoxBucketType" : "ComboBoxWandType",
                               {Sjis(u8"統合画像"), Sjis(u8"アクティブレイヤー")}, 40, 2, 130, 0);
        Text(panel, which == 0 ? "LabelThreBucket" : "LabelThreWand", Sjis(u8"閾値"), 4, 30);
        TEdit* thre = nullptr;
        TUpDown* threUd = Spin(panel, which == 0 ? "EditBucketThre" : "EditWandThre",
                               which == 0 ? "UpDownBucketThre" : "UpDownWandThre", &thre, 40, 26, 1, 255, 16);
        // Threshold and extend share one row, so both edits are narrowed and their up-downs pulled
        // in: 40 + 36 = 76 here, and 134 + 30 = 164 for the extend field.
        thre->SetWidth(36);
        threUd->SetLeft(76);
        Text(panel, which == 0 ? "LabelBucketExtend" : "LabelWandExtend", Sjis(u8"拡張"), 96, 30);
        TEdit* extend = nullptr;
        TUpDown* extendUd =
            Spin(panel, which == 0 ? "EditBucketExtend" : "EditWandExtend",
                 which == 0 ? "UpDownBucketExtend" : "UpDownWandExtend", &extend, 134, 26, 0, 32, 0);
        extend->SetWidth(30);
        extendUd->SetLeft(164);
        TCheckBox* aa = Check(panel, which == 0 ? "CheckBoxBucketAA" : "CheckBoxWandAA", "AntiAliasing", 4, 52,
                              false);
        (void)name;
        if (which == 0) {
            ComboBoxBucketType = type;
            EditBucketThre = thre;
            UpDownBucketThre = threUd;
            EditBucketExtend = extend;
            UpDownBucketExtend = extendUd;
            CheckBoxBucketAA = aa;
            CheckBoxBucketProtect = Check(panel, "CheckBoxBucketProtect", Sjis(u8"保護"), 4, 70, true);
            CheckBoxBucketProtect->SetHint(Sjis(u8"黒い部分を保護します"));
        } else {
            ComboBoxWandType = type;
            EditWandThre = thre;
            UpDownWandThre = threUd;
            EditWandExtend = extend;
            UpDownWandExtend = extendUd;
            CheckBoxWandAA = aa;
            CheckBoxWandRef = Check(panel, "CheckBoxWandRef", Sjis(u8"選択範囲も参照する"), 4, 72, true);
        }
    }

    PanelGrad = MakePanel(this, "PanelGrad", 85);
    Text(PanelGrad, "LabelGradType", Sjis(u8"形状"), 4, 6);
    // The indexes of these three lists are stored unchanged as GradType, GradWrap and GradFill and
    // are also handed to the gradient sample, so new entries belong at the end.
    ComboBoxGradType = List(PanelGrad, "ComboBoxGradType",
                            {Sjis(u8"線形"), Sjis(u8"円形 "), Sjis(u8"円形２")}, 40, 2, 84, 0);
    Text(PanelGrad, "LabelGradWrap", Sjis(u8"ラップ"), 4, 32);
    ComboBoxGradWrap = List(PanelGrad, "ComboBoxGradWrap",
                            {Sjis(u8"クランプ"), Sjis(u8"繰り返し"), Sjis(u8"ミラー")}, 40, 28, 84, 0);
    Text(PanelGrad, "LabelGradFill", Sjis(u8"塗り"), 4, 58);
    ComboBoxGradFill =
        List(PanelGrad, "ComboBoxGradFill", {Sjis(u8"前景～背景"), Sjis(u8"前景色のみ")}, 40, 54, 84, 0);
    PaintBoxGrad = Place(new TPaintBox(PanelGrad, "PaintBoxGrad"), 132, 4, 45, 45);

    PanelPath = MakePanel(this, "PanelPath", 130);
    const char* const radioNames[6] = {"RadioButtonVertex", "RadioButtonAdd",   "RadioButtonDelete",
                                       "RadioButtonPick",   "RadioButtonWidth", "RadioButtonDiv"};
    const std::string radioCaptions[6] = {Sjis(u8"頂点の操作"),   Sjis(u8"(+) 頂点の追加"),
                                          Sjis(u8"(-) 頂点の削除"), Sjis(u8"線の変形"),
                                          Sjis(u8"ストロークの太さ調整"), Sjis(u8"フレームの分割")};
    TRadioButton* radios[6];
    // The loop index becomes the sub-tool number given to SetObjectSubTool. The order of names and
    // captions is therefore part of the behaviour, not only of the layout. The lambda copies i, so
    // each button keeps its own number.
    for (int i = 0; i < 6; ++i) {
        radios[i] = Place(new TRadioButton(PanelPath, radioNames[i]), 4, 4 + i * 20, 175, 17);
        radios[i]->SetCaption(radioCaptions[i]);
        radios[i]->OnClick = [this, i](TObject*) { SetObjectSubTool(uint8_t(i)); };
    }
    RadioButtonVertex = radios[0];
    RadioButtonAdd = radios[1];
    RadioButtonAdd->SetHint("+Shift");
    RadioButtonDelete = radios[2];
    RadioButtonDelete->SetHint("+Control");
    RadioButtonPick = radios[3];
    RadioButtonWidth = radios[4];
    RadioButtonDiv = radios[5];
    RadioButtonVertex->SetChecked(true);

    PanelSelect = MakePanel(this, "PanelSelect", 99);
    // The selection panel has no member for the percent label, hence std::ignore; the label itself
    // is still created on the panel.
    std::tie(CheckBoxSelectAA, CheckBoxSelectCenter, CheckBoxSelectOddEven, CheckBoxSelectAspect,
             CheckBoxSelectRound, LabelSelectRoundRate, ComboBoxSelectRound, UpDownSelectRound, std::ignore) =
        AddShapeRows(PanelSelect, "Select", 4);
    PanelRange = MakePanel(this, "PanelRange", 37);
    Text(PanelRange, "LabelColorRange", Sjis(u8"色域"), 4, 12);
    UpDownRange = Spin(PanelRange, "EditRange", "UpDownRange", &EditRange, 40, 8, 1, 255, 8);

    PanelSelectPen = MakePanel(this, "PanelSelectPen", 33);
    CheckBoxSelectPenAA = Check(PanelSelectPen, "CheckBoxSelectPenAA", Sjis(u8"アンチエイリアシング"), 4, 8, true);

    PanelSpoit = MakePanel(this, "PanelSpoit", 59);
    CheckBoxSpoitIgnore = Check(PanelSpoit, "CheckBoxSpoitIgnore", Sjis(u8"レイヤーカラーを無視する"), 4, 8, false);
    CheckBoxSpoitDraft = Check(PanelSpoit, "CheckBoxSpoitDraft", Sjis(u8"下書きレイヤーを無視する"), 4, 32, true);

    PanelNone = MakePanel(this, "PanelNone", 33);
    LabelNoToolOption = Text(PanelNone, "LabelNoToolOption", Sjis(u8"ツール設定はありません"), 8, 10);

    // FormCreate positions and ShowToolPanel hides only the panels found in this list. A new panel
    // needs an entry here and a matching count, otherwise it would stay visible once shown.
    TPanel* const all[14] = {PanelBrush, PanelErase,  PanelDot,   PanelStamp, PanelFill,      PanelBucket, PanelGrad,
                             PanelPath,  PanelSelect, PanelWand, PanelRange, PanelSelectPen, PanelSpoit,  PanelNone};
    for (int i = 0; i < 14; ++i) panels_[i] = all[i];

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    // Hands the window's keys to the routes shared by the brush panels, so that shortcuts keep
    // working while this window is active.
    ForwardKeys(BrushPanelRoutes());
    TimerUpdate->OnTimer = [this](TObject* s) { TimerUpdateTimer(s); };
    PaintBoxFillAlpha->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxFillAlphaMouseDown(s, b, sh, x, y);
    };
    PaintBoxFillAlpha->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        PaintBoxFillAlphaMouseMove(s, sh, x, y);
    };
    PaintBoxFillAlpha->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxFillAlphaMouseUp(s, b, sh, x, y);
    };
    // The slider box has its own paint handler, while the stamp and gradient boxes are redrawn
    // through RefreshPreviews from the form's paint handler.
    PaintBoxFillAlpha->OnPaint = [this](TObject*) { RedrawOpacitySlider(); };
    EditFillAlpha->OnKeyUp = [this](TObject* s, uint16_t& key, TShiftState sh) { EditFillAlphaKeyUp(s, key, sh); };
    UpDownFillAlpha->OnClick = [this](TObject* s, TUDBtnType) { UpDownFillAlphaClick(s); };
    EditFillWidth->OnKeyUp = [this](TObject* s, uint16_t& key, TShiftState sh) { EditFillWidthKeyUp(s, key, sh); };
    ComboBoxFillWidth->OnSelect = [this](TObject* s) { ComboBoxFillWidthSelect(s); };
    // Only the direction of the click is passed on: btNext counts as up, the other button as down.
    UpDownFillWidth->OnClick = [this](TObject* s, TUDBtnType b) { UpDownFillWidthClick(s, b == btNext); };
    for (TComboBox* combo : {ComboBoxGradType, ComboBoxGradWrap, ComboBoxGradFill})
        combo->OnSelect = [this](TObject*) { RefreshPreviews(); };
    ComboBoxStampMode->OnSelect = [this](TObject* s) { ComboBoxStampModeSelect(s); };
    TrackBarBrushRedraw->OnChange = [this](TObject* s) { TrackBarBrushRedrawChange(s); };
    // Choosing a ratio implies that rounding is wanted, so the check box is switched on first.
    // UpdateControlStates then stores both and enables anti-aliasing for the rectangle, which
    // depends on that check box.
    ComboBoxFillRound->OnSelect = [this](TObject*) {
        CheckBoxFillRound->SetChecked(true);
        UpdateControlStates();
    };
    UpDownFillRound->OnClick = [this](TObject*, TUDBtnType) {
        CheckBoxFillRound->SetChecked(true);
        UpdateControlStates();
    };
    ComboBoxSelectRound->OnSelect = [this](TObject*) {
        CheckBoxSelectRound->SetChecked(true);
        UpdateControlStates();
    };
    UpDownSelectRound->OnClick = [this](TObject*, TUDBtnType) {
        CheckBoxSelectRound->SetChecked(true);
        UpdateControlStates();
    };
    CheckBoxFillRound->OnClick = [this](TObject*) { UpdateControlStates(); };
    CheckBoxSelectRound->OnClick = [this](TObject*) { UpdateControlStates(); };
    // The check box for also honouring the selection is only available for the first reference
    // type, so its state has to follow this list.
    ComboBoxWandType->OnSelect = [this](TObject*) { UpdateControlStates(); };
}

TFormControl::~TFormControl() {
    // The test keeps a newer instance's pointer intact if another window has taken over the global
    // in the meantime.
    if (FormControl == this) FormControl = nullptr;
    // Destroying the components resizes the window; nothing of it may be drawn any more.
    OnResize = nullptr;
    OnPaint = nullptr;
    // Called in the destructor's body, while the slider, the previews and the other members that
    // the handlers reach through this still exist.
    DestroyComponents();
}

// The steps depend on each other: the width editor and the slider are set up before options pass
// through them, the size is set before placement, and the options are in the controls before the
// panel is shown.
void TFormControl::FormCreate(TObject*) {
    // Keys pressed while a check box has the focus still reach the shortcuts.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* box = dynamic_cast<TCheckBox*>(Components(i))) box->SetMessageHook(this, kHookWheel | kHookKeyDown | kHookKeyUp);
    SetImeEnabled(false);
    CheckBoxBrushBezier->SetChecked(true);
    // Has to come before ApplyToPaintState, which reads lineWidthEdit.widthPixels, and before
    // ShowPaintState, which parses the edit's text through it. The 15 agrees with the text the
    // constructor put into the edit.
    lineWidthEdit.Attach(EditFillWidth, ComboBoxFillWidth, nullptr, nullptr);
    lineWidthEdit.SetSize(kUnitPixel, kUnitPixel, 15.0, 1.0, 600);
    opacitySlider.SetBounds(0, 0, PaintBoxFillAlpha->Width(), PaintBoxFillAlpha->Height());
    opacitySlider.SetRange(0, 100);
    opacitySlider.AddThumb(100);
    // A provisional size from the brush panel, needed because PlaceDefault works with Width() and
    // Height(). ShowToolPanel later fits the window to the actual panel.
    SetClientSize(PanelBrush->Width(), PanelBrush->Height());
    if (!RestorePlacement(BrushPanelHost().config)) PlaceDefault();
    // The kept options: the controls' defaults go to the paint state, the stored keys over them, and
    // the result back into the controls.
    if (CMangaControl* paint = HostPaintState()) {
        // Storing the defaults first means that a key missing from the configuration leaves the
        // control's default in the paint state. Without a configuration the defaults simply come
        // back unchanged.
        ApplyToPaintState();
        if (BrushPanelHost().config) LoadControlOptions(*BrushPanelHost().config, paint);
        ShowPaintState();
    }
    // Each buffer gets the size of its paint box, because the previews are copied to the box from
    // its corner without scaling.
    stampSourcePreview.Resize(PaintBoxStamp->Width(), PaintBoxStamp->Height());
    stampTargetPreview.Resize(PaintBoxStamp2->Width(), PaintBoxStamp2->Height());
    gradientPreview.Resize(PaintBoxGrad->Width(), PaintBoxGrad->Height());
    for (TPanel* panel : panels_) panel->SetBounds(0, kHeader, panel->Width(), panel->Height());
    ShowToolPanel();
    DrawToolPicture();
}

// Writes the paint state into the controls, the reverse of ApplyToPaintState. An option restored
// from the configuration needs its line here, because the next ApplyToPaintState would otherwise
// overwrite it with whatever the control still shows. Without a paint state the controls keep
// their values.
void TFormControl::ShowPaintState() {
    CMangaControl* paint = HostPaintState();
    if (!paint) return;
    CheckBoxFillAA->SetChecked(paint->FillAA);
    UpDownBucketThre->SetPosition(paint->FillBucketThreshold);
    UpDownBucketExtend->SetPosition(paint->FillBucketExtend);
    ComboBoxBucketType->SetItemIndex(paint->FillBucketType);
    CheckBoxBucketAA->SetChecked(paint->FillBucketAA);
    CheckBoxBucketProtect->SetChecked(paint->FillBucketProtect);
    // The cast drops a fraction, so a width of 12.7 appears as 12. ParseLineWidth then makes the
    // editor follow the new text, since ApplyToPaintState takes the width from the editor and not
    // from the edit.
    EditFillWidth->SetText(IntToString(int32_t(paint->FillWidth)));
    ParseLineWidth();
    CheckBoxFillOddEven->SetChecked(paint->FillOddEven);
    CheckBoxSelectAA->SetChecked(paint->SelectAA);
    CheckBoxSelectOddEven->SetChecked(paint->SelectOddEven);
    UpDownWandThre->SetPosition(paint->SelectWandThreshold);
    ComboBoxWandType->SetItemIndex(paint->SelectWandType);
    UpDownWandExtend->SetPosition(paint->SelectWandExtend);
    CheckBoxWandRef->SetChecked(paint->SelectWandRef);
    CheckBoxWandAA->SetChecked(paint->SelectWandAA);
    UpDownRange->SetPosition(paint->SelectRangeThreshold);
    CheckBoxSelectPenAA->SetChecked(paint->SelectPenAA);
    ComboBoxGradType->SetItemIndex(paint->GradType);
    ComboBoxGradWrap->SetItemIndex(paint->GradWrap);
    ComboBoxGradFill->SetItemIndex(paint->GradFill);
    CheckBoxBrushAA->SetChecked(paint->BrushAA);
    CheckBoxBrushBezier->SetChecked(paint->BrushBezier != 0);
    TrackBarBrushRedraw->SetPosition(paint->BrushCorrection);
    UpDownDot->SetPosition(paint->BrushDot);
    ComboBoxStampType->SetItemIndex(paint->BrushStamp);
    ComboBoxStampMode->SetItemIndex(paint->BrushStampMode);
    ComboBoxBrushBuffer->SetItemIndex(paint->BrushBuffer);
    CheckBoxErasePressureSize->SetChecked(paint->brushes[1].pressWidth);
    CheckBoxErasePressureTrans->SetChecked(paint->brushes[1].pressTrans);
    CheckBoxEraseFade->SetChecked(paint->brushes[1].softEdge);
    CheckBoxSpoitIgnore->SetChecked(paint->SpoitIgnoreColor);
    CheckBoxSpoitDraft->SetChecked(paint->SpoitIgnoreDraft);
    // Called directly so that the caption also agrees with the track bar when the position set
    // above is the one it already had.
    UpdateCorrectionLabel();
}

// Docks the window under the snap window if that is shown, otherwise to the left of the toolbar
// with a gap of 2: a toolbar at 800 and a width of 190 give a left edge of 608. With neither, the
// current bounds stay.
void TFormControl::PlaceDefault() {
    if (TForm* snap = ShownForm("TFormAlign"))
        SetBounds(snap->Left(), snap->Top() + snap->Height(), Width(), Height());
    else if (TForm* tools = HostToolWindow("TFormToolbar"))
        SetBounds(tools->Left() - Width() - 2, tools->Top(), Width(), Height());
    ShowPlaced();
}

void TFormControl::SavePlacement() {
    CConfigFile* config = BrushPanelHost().config;
    StorePlacement(config);
    if (CMangaControl* paint = HostPaintState(); paint && config) {
        // Collects the controls once more before saving, so a change made since the last timer
        // tick is not lost.
        ApplyToPaintState();
        SaveControlOptions(config, *paint);
    }
}

void TFormControl::TimerUpdateTimer(TObject*) { ApplyToPaintState(); }

// Copies the controls into the paint state; safe to repeat, and does nothing without a paint
// state. FillAlpha is left out because the opacity slider's handlers write it. With the pattern
// stamp active it also fetches the pattern and redraws the previews.
void TFormControl::ApplyToPaintState() {
    CMangaControl* paint = HostPaintState();
    if (!paint) return;
    paint->BrushAA = CheckBoxBrushAA->Checked();
    paint->BrushPress = CheckBoxBrushPress->Checked();
    paint->BrushDither = CheckBoxBrushDither->Checked();
    paint->EraseDither = CheckBoxEraseDither->Checked();
    paint->BrushBezier = CheckBoxBrushBezier->Checked() ? 1 : 0;
    paint->BrushCorrection = TrackBarBrushRedraw->Position();
    // ItemIndex is -1 when nothing is selected, and this list starts that way; the maximum turns
    // that into 0. The other lists below are treated alike.
    paint->BrushBuffer = std::max(0, ComboBoxBrushBuffer->ItemIndex());
    paint->BrushDot = UpDownDot->Position();
    paint->BrushStampMode = std::max(0, ComboBoxStampMode->ItemIndex());
    paint->BrushStamp = std::max(0, ComboBoxStampType->ItemIndex());
    paint->SpoitIgnoreColor = CheckBoxSpoitIgnore->Checked();
    paint->SpoitIgnoreDraft = CheckBoxSpoitDraft->Checked();
    paint->FillAA = CheckBoxFillAA->Checked();
    paint->FillCenter = CheckBoxFillCenter->Checked();
    // The editor has already turned the number and its unit into pixels, so the paint state does
    // not need to know the unit chosen in the list.
    paint->FillWidth = lineWidthEdit.widthPixels;
    paint->FillOddEven = CheckBoxFillOddEven->Checked();
    paint->FillAspect = CheckBoxFillAspect->Checked();
    paint->FillRound = CheckBoxFillRound->Checked();
    // The up-down holds percent and the paint state a fraction: 80 becomes 0.8.
    paint->FillRoundRate = UpDownFillRound->Position() * 0.01;
    paint->FillBucketAA = CheckBoxBucketAA->Checked();
    paint->FillBucketType = std::max(0, ComboBoxBucketType->ItemIndex());
    paint->FillBucketThreshold = UpDownBucketThre->Position();
    paint->FillBucketExtend = UpDownBucketExtend->Position();
    paint->FillBucketProtect = CheckBoxBucketProtect->Checked();
    // The clamp has to come before the cast, as -1 converted to uint8_t would become 255.
    paint->GradType = uint8_t(std::max(0, ComboBoxGradType->ItemIndex()));
    paint->GradWrap = uint8_t(std::max(0, ComboBoxGradWrap->ItemIndex()));
    paint->GradFill = uint8_t(std::max(0, ComboBoxGradFill->ItemIndex()));
    paint->SelectAA = CheckBoxSelectAA->Checked();
    paint->SelectCenter = CheckBoxSelectCenter->Checked();
    paint->SelectWandType = std::max(0, ComboBoxWandType->ItemIndex());
    paint->SelectWandThreshold = UpDownWandThre->Position();
    paint->SelectWandExtend = UpDownWandExtend->Position();
    paint->SelectWandRef = CheckBoxWandRef->Checked();
    paint->SelectWandAA = CheckBoxWandAA->Checked();
    paint->SelectOddEven = CheckBoxSelectOddEven->Checked();
    paint->SelectAspect = CheckBoxSelectAspect->Checked();
    paint->SelectRound = CheckBoxSelectRound->Checked();
    paint->SelectRoundRate = UpDownSelectRound->Position() * 0.01;
    paint->SelectRangeThreshold = UpDownRange->Position();
    paint->SelectPenAA = CheckBoxSelectPenAA->Checked();
    // The eraser's options go into brush 1 and the stamp's soft edge into brush 2, next to the
    // plain fields; ShowPaintState reads the eraser's three back from the same place.
    paint->brushes[1].pressWidth = CheckBoxErasePressureSize->Checked();
    paint->brushes[1].pressTrans = CheckBoxErasePressureTrans->Checked();
    paint->brushes[1].softEdge = CheckBoxEraseFade->Checked();
    paint->brushes[2].softEdge = paint->BrushStamp != 0;
    const TToolState& tool = GetCurrentTool();
    if (tool.group == TToolState::kBrush && tool.brushTool == 2 && paint->BrushStampMode == 1) {
        // The pattern stamp paints the pattern chosen in the brush window's pattern page, at the depth
        // the paste dialog loaded it in; with none chosen it has no pattern and paints nothing.
        paint->stampTexture32 = nullptr;
        paint->stampTexture8 = nullptr;
        paint->stampTexture1 = nullptr;
        // The hook is optional. Without it the three pointers stay null, and DrawStampPattern then
        // leaves the checkerboard visible.
        if (auto& host = BrushPanelHost(); host.setStampPattern) host.setStampPattern(paint);
        // Shows a newly chosen pattern at once. RefreshPreviews does not call ApplyToPaintState,
        // so this cannot recurse.
        RefreshPreviews();
    }
}

// Maps the current tool to its panel and always returns one: tools without options, and groups not
// listed, get PanelNone with its notice. In the selection group the special tools are tested first
// and every remaining one shares PanelSelect.
TPanel* TFormControl::PanelForCurrentTool() const {
    const TToolState& tool = GetCurrentTool();
    switch (tool.group) {
        case TToolState::kBrush:
            return tool.brushTool == 2 ? PanelStamp : tool.brushTool == 3 ? PanelErase : tool.brushTool == 1 ? PanelDot : PanelBrush;
        case TToolState::kFill: return tool.IsFillBucket() ? PanelBucket : PanelFill;
        case TToolState::kGradient: return tool.IsGradation() ? PanelGrad : PanelNone;
        case TToolState::kSelect:
            if (tool.IsSelectWand()) return PanelWand;
            if (tool.IsSelectRange()) return PanelRange;
            if (tool.IsSelectPen() || tool.IsSelectErase()) return PanelSelectPen;
            return PanelSelect;
        case TToolState::kObject: return PanelPath;
        case TToolState::kView: return tool.IsSpoit() ? PanelSpoit : PanelNone;
        default: return PanelNone;
    }
}

// Enabled doubles as the mark of the panel on show, so only marked panels are hidden. Panels left
// enabled at construction are all cleared on the first call. Run this after a tool change.
void TFormControl::ShowToolPanel() {
    for (TPanel* panel : panels_) {
        if (panel->Enabled()) {
            panel->Hide();
            panel->SetEnabled(false);
        }
    }
    TPanel* panel = PanelForCurrentTool();
    // The window shrinks or grows with the panel: the brush panel's 127 plus the header's 32 give
    // 159, the dot panel's 37 give 69.
    SetContentSize(panel->Width(), panel->Height() + kHeader);
    panel->SetEnabled(true);
    panel->Show();
}

// Stores the controls first, then enables only what the current tool can use. Disabled controls
// keep their values, and ApplyToPaintState still copies them, so drawing code must not take a
// stored option as proof that it applies to the tool.
void TFormControl::UpdateControlStates() {
    ApplyToPaintState();
    const TToolState& tool = GetCurrentTool();
    CMangaControl* paint = HostPaintState();
    if (tool.group == TToolState::kBrush && tool.brushTool == 0) {
        const CBrushInfo* brush = paint ? paint->GetBrushInfo() : nullptr;
        // Without a known brush the controls stay enabled; they are greyed only when the brush
        // reports that it lacks the feature.
        const bool correction = !brush || brush->SupportsCorrection();
        LabelRedraw->SetEnabled(correction);
        TrackBarBrushRedraw->SetEnabled(correction);
        LabelRedrawValue->SetEnabled(correction);
        CheckBoxBrushDither->SetEnabled(!brush || brush->SupportsDither());
    } else if (tool.group == TToolState::kFill) {
        const bool width = tool.IsFillLine() || tool.IsFillFrame() || tool.IsFillRectFrame();
        EditFillWidth->SetEnabled(width);
        LabelFillWidth->SetEnabled(width);
        ComboBoxFillWidth->SetEnabled(width);
        const bool round = tool.IsFillPolygon() || tool.IsFillRect();
        for (TControl* c : std::initializer_list<TControl*>{CheckBoxFillRound, ComboBoxFillRound, UpDownFillRound,
                                                             LabelFillRoundRate, LabelFillRoundRatePercent})
            c->SetEnabled(round);
        const bool box = tool.IsFillRect() || tool.IsFillEllipse() || tool.IsFillRectFrame();
        CheckBoxFillAspect->SetEnabled(box);
        CheckBoxFillCenter->SetEnabled(box);
        // An unrounded rectangle is the one fill shape for which smoothing is switched off, as its
        // sides run straight along the pixel grid. Turning rounding on makes the option available
        // again; the selection rectangle below follows the same rule.
        CheckBoxFillAA->SetEnabled(!(tool.IsFillRect() && !CheckBoxFillRound->Checked()));
        CheckBoxFillOddEven->SetEnabled(tool.IsFillPolygon());
    } else if (tool.group == TToolState::kSelect) {
        CheckBoxSelectOddEven->SetEnabled(tool.IsSelectPolygon() || tool.IsSelectRope());
        const bool box = tool.IsSelectRect() || tool.IsSelectEllipse();
        CheckBoxSelectAspect->SetEnabled(box);
        CheckBoxSelectCenter->SetEnabled(box);
        const bool round = tool.IsSelectPolygon() || tool.IsSelectRect();
        CheckBoxSelectRound->SetEnabled(round);
        ComboBoxSelectRound->SetEnabled(round);
        UpDownSelectRound->SetEnabled(round);
        CheckBoxSelectAA->SetEnabled(!(tool.IsSelectRect() && !CheckBoxSelectRound->Checked()));
        CheckBoxWandRef->SetEnabled(ComboBoxWandType->ItemIndex() == 0);
    }
}

// Renders into the slider's own image first and copies it in one go. The canvas can be null, and
// then only the image is brought up to date.
void TFormControl::RedrawOpacitySlider() {
    opacitySlider.Render();
    if (TCanvas* canvas = PaintBoxFillAlpha->Canvas()) opacitySlider.view.BltToDC(canvas->Handle(), 0, 0);
}

// Redraws whatever previews belong to the current tool, reading the lists directly so that a new
// choice shows before the paint state has it. Each picture is composed in its buffer and then
// copied to its paint box.
void TFormControl::RefreshPreviews() {
    const TToolState& tool = GetCurrentTool();
    CMangaControl* paint = HostPaintState();
    if (tool.group == TToolState::kFill) RedrawOpacitySlider();
    if (tool.group == TToolState::kBrush && tool.brushTool == 2) {
        // The buffers keep their last content, so the checkerboard is laid down anew each time; it
        // also remains visible where there is no pattern or source to draw.
        stampSourcePreview.FillChecker(0xFFFFFFFF, 0xFFD0D0D0, 8);
        stampTargetPreview.FillChecker(0xFFFFFFFF, 0xFFD0D0D0, 8);
        auto& host = BrushPanelHost();
        CMangaEvent* controller = host.activeController ? host.activeController() : nullptr;
        if (ComboBoxStampMode->ItemIndex() == 1 && paint) DrawStampPattern(&stampSourcePreview, *paint);
        if (ComboBoxStampMode->ItemIndex() == 0 && controller && controller->stampSourceSet) {
            const int32_t sx = controller->stampSourceX, sy = controller->stampSourceY;
            DrawStampSource(&stampSourcePreview, sx, sy);
            if (!controller->stampTargetPending) {
                // The distance the pointer has moved from the stroke's target point is added to
                // the source point. With the source at (100, 50), the target at (300, 200) and the
                // pointer at (310, 195), the second preview is centred on (110, 45). While the
                // target is still pending there is no such distance and only the source is drawn.
                const int32_t dx = int32_t(controller->pointerCanvas.x - controller->stampTargetX);
                const int32_t dy = int32_t(controller->pointerCanvas.y - controller->stampTargetY);
                DrawStampSource(&stampTargetPreview, sx + dx, sy + dy);
            }
        }
        // The frame goes on last, otherwise the pattern or the source picture would cover it.
        stampSourcePreview.DrawRectOutline(0, 0, stampSourcePreview.width, stampSourcePreview.height, 0xFF000000, 128);
        stampTargetPreview.DrawRectOutline(0, 0, stampTargetPreview.width, stampTargetPreview.height, 0xFF000000, 128);
        if (TCanvas* canvas = PaintBoxStamp->Canvas()) stampSourcePreview.BltToDC(canvas->Handle(), 0, 0);
        if (TCanvas* canvas = PaintBoxStamp2->Canvas()) stampTargetPreview.BltToDC(canvas->Handle(), 0, 0);
    }
    if (tool.IsGradation()) {
        TGradientSample sample;
        sample.type = uint8_t(std::max(0, ComboBoxGradType->ItemIndex()));
        sample.wrap = uint8_t(std::max(0, ComboBoxGradWrap->ItemIndex()));
        sample.fill = uint8_t(std::max(0, ComboBoxGradFill->ItemIndex()));
        if (paint) {
            sample.first = paint->GetForeColor();
            sample.second = paint->GetBackColor();
        }
        DrawGradientSample(&gradientPreview, sample);
        if (TCanvas* canvas = PaintBoxGrad->Canvas()) gradientPreview.BltToDC(canvas->Handle(), 0, 0);
    }
}

void TFormControl::DrawStampPattern(CImageView* preview, const CMangaControl& paint) {
    // The pattern repeated from the preview's corner at full opacity: a colour pattern over the
    // checkerboard, an 8-bit level as its grey, a 1-bit pattern black on white. Without a pattern the
    // checkerboard stays.
    const CImage32* p32 = paint.stampTexture32;
    // If more than one texture were set, the 32-bit one wins, then the 8-bit one; the size and the
    // pixels below follow the same order.
    const CImage8* p8 = paint.stampTexture8;
    const CImage1* p1 = paint.stampTexture1;
    const int32_t pw = p32 ? p32->width : p8 ? p8->width : p1 ? p1->width : 0;
    const int32_t ph = p32 ? p32->height : p8 ? p8->height : p1 ? p1->height : 0;
    // A missing or empty pattern ends here, which also keeps the remainders below from dividing by
    // zero.
    if (pw <= 0 || ph <= 0) return;
    for (int32_t y = 0; y < preview->height; ++y)
        for (int32_t x = 0; x < preview->width; ++x) {
            // The remainder repeats the pattern: with a width of 16, preview column 35 shows
            // pattern column 3.
            const int32_t u = x % pw, v = y % ph;
            uint32_t colour = 0;
            if (p32) {
                PlotPixelOnTransparent32(preview, x, y, p32->GetPixel(u, v), 255);
                continue;
            } else if (p8) {
                // The level counts as ink, so it is inverted for display: 255 becomes black, 0
                // white and 200 a grey of 55.
                const uint32_t grey = 255u - p8->GetPixel(u, v);
                colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
            } else {
                colour = p1->GetPixel(u, v) ? 0xFF000000u : 0xFFFFFFFFu;
            }
            preview->SetPixelFast(x, y, colour);
        }
}

// Draws the part of the active layer around (cx, cy), given in canvas coordinates, into the
// preview. Only that layer is shown, not the merged image; without a document or an active layer
// the preview stays as it is.
void TFormControl::DrawStampSource(CImageView* preview, int32_t cx, int32_t cy) {
    CMangaEngine* document = HostActiveDocument();
    const CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer) return;
    const int32_t w = preview->width, h = preview->height;
    // Centres the point and changes from canvas to layer coordinates. For a preview 50 wide, cx =
    // 100 and a layer offset of 10, the left column is 100 - 25 - 10 = 65. Near the layer's edges
    // the coordinates may lie outside it, even below zero, and go to the tiles unclipped.
    const int32_t x0 = cx - w / 2 - layer->prop.ofsx, y0 = cy - h / 2 - layer->prop.ofsy;
    CImage32 scratch(w, h);
    TBltInfo32 blit;
    if (layer->kind == CMangaLayer::kKind32) {
        scratch.Fill(0xFFFFFFFF);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Each pixel is blended over opaque white, so transparent parts of a colour layer
                // show as white and not as the checkerboard.
                uint32_t p = 0xFFFFFFFF;
                BlendPixelOver(p, layer->tiles32.GetPixel(x0 + x, y0 + y), 255);
                scratch.SetPixelFast(x, y, p);
            }
        blit.mode = 12;
        preview->BltImage(blit, 0, 0, scratch);
        return;
    }
    // Ink of 8-bit and 1-bit layers is drawn in the layer's colour by its coverage.
    const uint32_t ink = layer->prop.color & 0x00FFFFFFu;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t level = layer->kind == CMangaLayer::kKind8 ? layer->tiles8.GetPixel(x0 + x, y0 + y)
                                                                      : layer->tiles1.GetPixel(x0 + x, y0 + y) ? 255u : 0u;
            // The coverage becomes the alpha byte above the ink colour: level 0x80 and ink
            // 0x112233 give 0x80112233. A 1-bit pixel is either fully covered or fully clear.
            scratch.SetPixelFast(x, y, (level << 24) | ink);
        }
    blit.mode = 12;
    preview->BltImage(blit, 0, 0, scratch);
}

// The previews and the tool picture are drawn directly and not kept by the window, so each repaint
// has to draw them again.
void TFormControl::FormPaint(TObject*) {
    RefreshPreviews();
    DrawToolPicture();
}

void TFormControl::DrawToolPicture() {
    auto& host = BrushPanelHost();
    const CImageView* picture = host.toolPicture ? host.toolPicture() : nullptr;
    // The hook may be unset, or return no picture or one without pixels; the header then keeps
    // what is already there.
    if (picture && picture->pixels) picture->DrawToWindowAt(this, PaintBoxTool->Left(), PaintBoxTool->Top());
}

void TFormControl::SetFillAlphaPercent(int32_t percent) {
    opacitySlider.SetValue(0, percent);
    if (CMangaControl* paint = HostPaintState()) paint->FillAlpha = uint8_t(int32_t(RoundHalfAway(percent * 255 * 0.01)));
    RedrawOpacitySlider();
}

// Pressing and dragging only move the thumb on screen; the paint state gets its new opacity when
// the button is released.
void TFormControl::PaintBoxFillAlphaMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    opacitySlider.MouseDown(x, y);
    RedrawOpacitySlider();
}

void TFormControl::PaintBoxFillAlphaMouseMove(TObject*, TShiftState, int x, int y) {
    opacitySlider.MouseMove(x, y);
    if (opacitySlider.dragging) RedrawOpacitySlider();
}

void TFormControl::PaintBoxFillAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    opacitySlider.MouseUp();
    RedrawOpacitySlider();
    const double v = opacitySlider.GetValue(0);
    // The up-down takes whole percents while the paint state uses the exact slider value: at 33.6
    // the field gets 33, and the opacity becomes 86 from 85.68.
    UpDownFillAlpha->SetPosition(int32_t(v));
    if (CMangaControl* paint = HostPaintState()) paint->FillAlpha = uint8_t(int32_t(RoundHalfAway(v * 0.01 * 255)));
}

void TFormControl::UpDownFillAlphaClick(TObject*) { SetFillAlphaPercent(UpDownFillAlpha->Position()); }

void TFormControl::EditFillAlphaKeyUp(TObject*, uint16_t&, TShiftState) {
    int32_t value = 0;
    // Text that is not a number, such as an emptied field during typing, leaves the opacity as it
    // was.
    if (!platform::ReadFieldInteger(EditFillAlpha->Text(), &value)) return;
    UpDownFillAlpha->SetPosition(value);
    // Uses the position the up-down has taken instead of the typed number, so that slider and
    // paint state follow the control's own limits.
    SetFillAlphaPercent(UpDownFillAlpha->Position());
}

// Lets the editor work out the pixel width from the edit's text. The document's resolution is
// passed along because widths in cm or inches depend on it.
void TFormControl::ParseLineWidth() { lineWidthEdit.OnWidthEdit(HostActiveDpi()); }

void TFormControl::EditFillWidthKeyUp(TObject*, uint16_t&, TShiftState) { ParseLineWidth(); }

void TFormControl::ComboBoxFillWidthSelect(TObject*) {
    // The editor handles the change of unit first; the up-down is then enabled for pixels only,
    // since its steps of one are meant for whole pixels.
    lineWidthEdit.OnWidthUnitChange(HostActiveDpi());
    UpDownFillWidth->SetEnabled(ComboBoxFillWidth->ItemIndex() == kUnitPixel);
}

void TFormControl::UpDownFillWidthClick(TObject*, bool up) {
    if (ComboBoxFillWidth->ItemIndex() != kUnitPixel) return;
    int32_t value = 0;
    if (!platform::ReadFieldInteger(EditFillWidth->Text(), &value)) return;
    // Steps by one but never below 1: from 15 a click gives 16 or 14, and at 1 a click down stays
    // at 1. Setting the text is not enough, so ParseLineWidth follows to update the pixel width.
    value = std::max(1, value + (up ? 1 : -1));
    EditFillWidth->SetText(IntToString(value));
    ParseLineWidth();
}

void TFormControl::ComboBoxStampModeSelect(TObject*) {
    RefreshPreviews();
    // The pattern is chosen in the brush window, so switching to pattern mode asks the host to
    // bring that window up.
    if (ComboBoxStampMode->ItemIndex() == 1) HostToolWindowRequest(TToolWindowRequest::kShowBrushWindow);
}

void TFormControl::TrackBarBrushRedrawChange(TObject*) { UpdateCorrectionLabel(); }

void TFormControl::UpdateCorrectionLabel() {
    static const char8_t* const kJapanese[4] = {u8"[なし]", u8"[弱]", u8"[中]", u8"[強]"};
    static const char* const kEnglish[4] = {"[None]", "[Weak]", "[Normal]", "[Strong]"};
    // The position may come from stored options, so it is limited to the four entries before it
    // indexes the tables.
    const int position = std::clamp(TrackBarBrushRedraw->Position(), 0, 3);
    // Language 0 takes the Japanese caption and 1 the English one; for any other value the caption
    // is left alone.
    const uint8_t language = GetRuntimeInfo().language;
    if (language == 0)
        LabelRedrawValue->SetCaption(Sjis(kJapanese[position]));
    else if (language == 1)
        LabelRedrawValue->SetCaption(kEnglish[position]);
}

// Changes the sub-tool of the current tool state itself and then lets the host rebuild its hint,
// which has to happen after the change to describe the new sub-tool. The hook is optional.
void TFormControl::SetObjectSubTool(uint8_t subTool) {
    GetCurrentTool().SetSubTool(subTool);
    if (BrushPanelHost().rebuildToolHint) BrushPanelHost().rebuildToolHint();
}

}  // namespace tavu
