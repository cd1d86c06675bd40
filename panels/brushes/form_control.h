// The tool options window: a header with the current tool's picture and name, and the panel of
// options of the current tool (brush, eraser, dot, stamp, fill shapes, bucket, gradient, object
// paths, selections, magic wand, colour range, selection pen, eyedropper, or none). A 250 ms timer
// copies every control into the paint state, where input, the brush engine and the commands read
// the options. The options and the placement are kept in "ControlWindow".
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"
#include "widgets/multi_track_bar.h"
#include "widgets/tool_window.h"
#include "widgets/unit_size_edit.h"

namespace platform {
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TRadioButton;
class TTimer;
class TTrackBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaControl;

class TFormControl : public TToolWindow {
public:
    TFormControl();
    ~TFormControl() override;

    platform::TPaintBox* PaintBoxTool;
    platform::TLabel* LabelTool;
    platform::TTimer* TimerUpdate;

    platform::TPanel* PanelBrush;
    platform::TLabel* LabelLatency;
    platform::TComboBox* ComboBoxBrushBuffer;
    platform::TLabel* LabelRedraw;
    platform::TTrackBar* TrackBarBrushRedraw;
    platform::TLabel* LabelRedrawValue;
    platform::TCheckBox* CheckBoxBrushBezier;
    platform::TCheckBox* CheckBoxBrushPress;
    platform::TCheckBox* CheckBoxBrushAA;
    platform::TCheckBox* CheckBoxBrushDither;

    platform::TPanel* PanelErase;
    platform::TCheckBox* CheckBoxErasePressureSize;
    platform::TCheckBox* CheckBoxErasePressureTrans;
    platform::TCheckBox* CheckBoxEraseFade;
    platform::TCheckBox* CheckBoxEraseDither;

    platform::TPanel* PanelDot;
    platform::TEdit* EditDot;
    platform::TUpDown* UpDownDot;

    platform::TPanel* PanelStamp;
    platform::TLabel* LabelStampMode;
    platform::TComboBox* ComboBoxStampMode;
    platform::TLabel* LabelStampType;
    platform::TComboBox* ComboBoxStampType;
    platform::TPaintBox* PaintBoxStamp;
    platform::TPaintBox* PaintBoxStamp2;

    platform::TPanel* PanelFill;
    platform::TLabel* LabelFillAlpha;
    platform::TPaintBox* PaintBoxFillAlpha;
    platform::TEdit* EditFillAlpha;
    platform::TUpDown* UpDownFillAlpha;
    platform::TCheckBox* CheckBoxFillAA;
    platform::TCheckBox* CheckBoxFillCenter;
    platform::TCheckBox* CheckBoxFillOddEven;
    platform::TCheckBox* CheckBoxFillAspect;
    platform::TCheckBox* CheckBoxFillRound;
    platform::TLabel* LabelFillRoundRate;
    platform::TComboBox* ComboBoxFillRound;
    platform::TUpDown* UpDownFillRound;
    platform::TLabel* LabelFillRoundRatePercent;
    platform::TLabel* LabelFillWidth;
    platform::TEdit* EditFillWidth;
    platform::TUpDown* UpDownFillWidth;
    platform::TComboBox* ComboBoxFillWidth;

    platform::TPanel* PanelBucket;
    platform::TComboBox* ComboBoxBucketType;
    platform::TEdit* EditBucketThre;
    platform::TUpDown* UpDownBucketThre;
    platform::TEdit* EditBucketExtend;
    platform::TUpDown* UpDownBucketExtend;
    platform::TCheckBox* CheckBoxBucketAA;
    platform::TCheckBox* CheckBoxBucketProtect;

    platform::TPanel* PanelWand;
    platform::TComboBox* ComboBoxWandType;
    platform::TEdit* EditWandThre;
    platform::TUpDown* UpDownWandThre;
    platform::TEdit* EditWandExtend;
    platform::TUpDown* UpDownWandExtend;
    platform::TCheckBox* CheckBoxWandAA;
    platform::TCheckBox* CheckBoxWandRef;

    platform::TPanel* PanelGrad;
    platform::TComboBox* ComboBoxGradType;
    platform::TComboBox* ComboBoxGradWrap;
    platform::TComboBox* ComboBoxGradFill;
    platform::TPaintBox* PaintBoxGrad;

    platform::TPanel* PanelPath;
    platform::TRadioButton* RadioButtonVertex;
    platform::TRadioButton* RadioButtonAdd;
    platform::TRadioButton* RadioButtonDelete;
    platform::TRadioButton* RadioButtonPick;
    platform::TRadioButton* RadioButtonWidth;
    platform::TRadioButton* RadioButtonDiv;

    platform::TPanel* PanelSelect;
    platform::TCheckBox* CheckBoxSelectAA;
    platform::TCheckBox* CheckBoxSelectCenter;
    platform::TCheckBox* CheckBoxSelectOddEven;
    platform::TCheckBox* CheckBoxSelectAspect;
    platform::TCheckBox* CheckBoxSelectRound;
    platform::TLabel* LabelSelectRoundRate;
    platform::TComboBox* ComboBoxSelectRound;
    platform::TUpDown* UpDownSelectRound;

    platform::TPanel* PanelRange;
    platform::TEdit* EditRange;
    platform::TUpDown* UpDownRange;

    platform::TPanel* PanelSelectPen;
    platform::TCheckBox* CheckBoxSelectPenAA;

    platform::TPanel* PanelSpoit;
    platform::TCheckBox* CheckBoxSpoitIgnore;
    platform::TCheckBox* CheckBoxSpoitDraft;

    platform::TPanel* PanelNone;
    platform::TLabel* LabelNoToolOption;

    CUnitSizeEdit lineWidthEdit;
    CMultiTrackBar opacitySlider;
    CImageView stampSourcePreview;
    CImageView stampTargetPreview;
    CImageView gradientPreview;

    void FormCreate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void TimerUpdateTimer(platform::TObject* sender);
    void PaintBoxFillAlphaMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                    platform::TShiftState shift, int x, int y);
    void PaintBoxFillAlphaMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void PaintBoxFillAlphaMouseUp(platform::TObject* sender, platform::TMouseButton button,
                                  platform::TShiftState shift, int x, int y);
    void EditFillAlphaKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void UpDownFillAlphaClick(platform::TObject* sender);
    void EditFillWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxFillWidthSelect(platform::TObject* sender);
    void UpDownFillWidthClick(platform::TObject* sender, bool up);
    void ComboBoxStampModeSelect(platform::TObject* sender);
    void TrackBarBrushRedrawChange(platform::TObject* sender);
    void SetObjectSubTool(uint8_t subTool);

    // Copies every control into the paint state.
    void ApplyToPaintState();
    // Apply, then enable the controls that the current tool uses.
    void UpdateControlStates();
    // Shows the panel of the current tool and sizes the window to it.
    void ShowToolPanel();
    void RefreshPreviews();
    // The tool palette's picture of the current tool, at (4, 4).
    void DrawToolPicture();
    void ParseLineWidth();
    void UpdateCorrectionLabel();
    void PlaceDefault();
    // Placement and every kept option.
    void SavePlacement();
    // The panel that ShowToolPanel shows for the current tool.
    platform::TPanel* PanelForCurrentTool() const;

private:
    // The paint state's options shown in the controls (after loading them).
    void ShowPaintState();
    void RedrawOpacitySlider();
    // The copy stamp's pictures: the active layer around the source point, and around the point the
    // pointer would take from.
    void DrawStampSource(CImageView* preview, int32_t cx, int32_t cy);
    void DrawStampPattern(CImageView* preview, const CMangaControl& paint);
    void SetFillAlphaPercent(int32_t percent);
    platform::TPanel* panels_[14] = {};
};

extern TFormControl* FormControl;

}  // namespace tavu
