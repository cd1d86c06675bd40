// The dialogs of the canvas commands: the canvas size with its anchor picker and preview
// (TFormResize2), the resolution (TFormResample), the rasterize options (TFormRasterizeOption) and the
// free rotation of a layer (TFormRot). Each is made once, on first use, and kept for the program's
// life; the commands fill them before each use and read them after an OK.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "platform/forms_form.h"
#include "widgets/unit_size_edit.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CMangaEngine;

class TFormResize2 : public platform::TForm {
public:
    TFormResize2();
    ~TFormResize2() override;

    platform::TLabel* LabelWidth;
    platform::TLabel* LabelHeight;
    platform::TEdit* EditWidth;
    platform::TEdit* EditHeight;
    platform::TComboBox* ComboBoxX;
    platform::TComboBox* ComboBoxY;
    platform::TCheckBox* CheckBoxAspect;
    platform::TLabel* LabelDatums;
    platform::TPaintBox* PaintBox;
    platform::TPaintBox* PaintBox2;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    CUnitSizeEdit size;
    CImage32 anchorImage;
    // The document the dialog is open for as it was then: its picture, size and resolution. The
    // dialog keeps no pointer to the document, which may close while the dialog is open or before
    // the dialog is shown again; once the dialog closes it keeps none of these either.
    CImage32 thumbnail;
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    int32_t dpi = 600;
    CImage32 preview;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // 0 .. 8, row-major over a 3 x 3 grid; kept between uses.
    int32_t anchor = 4;
    // The field whose value was refused, focused when the dialog is active again; none once shown anew.
    platform::TEdit* fieldToMend = nullptr;

    // Caption, the document's size in pixels and resolution, and its thumbnail (drawing it fills the
    // document's reduced picture).
    void PrepareForDocument(CMangaEngine& doc, const std::string& caption);
    // Drops what it holds of the document (its thumbnail and size).
    void Forget();
    void Redraw();
    void ApplyAspectToWidth();
    void ApplyAspectToHeight();

    void EditWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditHeightKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    // A text that is no number, or a size no canvas can have, is refused, the dialog left open for
    // the field to be mended.
    void BitBtnOkClick(platform::TObject* sender);
    void PaintBoxMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                           int x, int y);
};

class TFormResample : public platform::TForm {
public:
    TFormResample();
    ~TFormResample() override;

    platform::TLabel* LabelWidth;
    platform::TLabel* LabelHeight;
    platform::TEdit* EditWidth;
    platform::TEdit* EditHeight;
    platform::TComboBox* ComboBoxX;
    platform::TComboBox* ComboBoxY;
    platform::TCheckBox* CheckBoxAspect;
    platform::TLabel* LabelReso;
    platform::TLabel* Label3;
    platform::TEdit* EditDpi;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    CUnitSizeEdit size;
    // While set, the aspect rules do nothing.
    uint8_t updating = 0;
    // 0: the document's canvas is the reference size; 1: the active layer's pixel size.
    int32_t mode = 0;
    // The reference size, copied as the dialog is prepared: the dialog keeps no pointer to the
    // document, which may close while the dialog is open.
    double referenceWidth = 1.0;
    double referenceHeight = 1.0;
    // The field whose value was refused, focused when the dialog is active again; none once shown anew.
    platform::TEdit* fieldToMend = nullptr;

    // Document mode: the canvas size in pixels, the caption, the resolution (enabled).
    void PrepareForDocument(const CMangaEngine& doc, const std::string& caption);
    // Layer mode: the active layer's pixel size, the caption, the resolution shown but fixed.
    void PrepareForLayer(const CMangaEngine& doc, const std::string& caption);
    // The integer in EditDpi; 600 when it is none (while the user types: OK refuses such a text).
    int32_t GetDpi() const;
    void ApplyAspectToWidth();
    void ApplyAspectToHeight();

    void EditWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditHeightKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditDpiKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    // A text that is no number, a resolution (in document mode) or a size out of range is refused,
    // the dialog left open for the field to be mended.
    void BitBtnOkClick(platform::TObject* sender);
};

class TFormRasterizeOption : public platform::TForm {
public:
    TFormRasterizeOption();
    ~TFormRasterizeOption() override;

    platform::TLabel* LabelDepth;
    platform::TComboBox* ComboBoxBpp;
    platform::TCheckBox* CheckBoxColor;
    platform::TCheckBox* CheckBoxHalftone;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    // The depth the document needs (32 or 8) preselected; the check boxes enabled only where they
    // matter (their marks stay from the last use).
    void Prepare(int32_t requiredDepth, bool hasHalftone, bool hasColoredMono);
    int32_t DepthItem() const;
    bool ForceColor() const;
    bool IgnoreHalftone() const;
};

class TFormRot : public platform::TForm {
public:
    TFormRot();
    ~TFormRot() override;

    platform::TLabel* LabelRot;
    platform::TLabel* LabelDeg;
    platform::TEdit* EditDeg;
    platform::TCheckBox* CheckBoxClock;
    platform::TCheckBox* CheckBoxAA;
    platform::TPaintBox* PaintBox;
    platform::TBitBtn* BitBtn1;
    platform::TBitBtn* BitBtn2;

    CImage32 surface;
    CImage32 picture;
    // Radians; negative turns clockwise on screen.
    double angle = 0.0;
    int32_t lastX = 0;
    int32_t lastY = 0;

    void ReadAngle();
    void Redraw();
    void PaintBoxMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
};

TFormResize2& Resize2Form();
TFormResample& ResampleForm();
TFormRasterizeOption& RasterizeOptionForm();
TFormRot& RotForm();

}  // namespace tavu
