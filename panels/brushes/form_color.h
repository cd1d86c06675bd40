// The colour window: the foreground colour of the paint state is picked on the hue strip and the
// saturation and value square; the foreground and background colours are shown side by side (a click
// on them swaps them), and the foreground as R, G and B values, a grey density and hexadecimal text
// that its popup menu copies to the clipboard. Whoever changes the foreground colour elsewhere lets
// the window follow through SyncWithForeColor.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_view.h"
#include "platform/forms_form.h"
#include "support/color_palette.h"
#include "widgets/tool_window.h"

namespace platform {
class TImage;
class TLabel;
class TMenuItem;
class TPaintBox;
class TPopupMenu;
}  // namespace platform

namespace tavu {

class TFormColor : public TToolWindow {
public:
    TFormColor();
    ~TFormColor() override;

    platform::TImage* ImageHue;
    platform::TPaintBox* PaintBoxC;
    platform::TLabel* LabelR;
    platform::TLabel* LabelG;
    platform::TLabel* LabelB;
    platform::TImage* ImageHuePos;
    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelRGB;
    platform::TLabel* LabelDensity;
    platform::TPopupMenu* PopupMenu;
    platform::TMenuItem* CopyItem;

    CColorPalette picker;
    int32_t pickerX = 0;
    int32_t pickerY = 0;
    CImageView squareBuffer;
    CImageView stripBuffer;

    void FormCreate(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);
    void LabelRGBMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                         int x, int y);
    void CopyItemClick(platform::TObject* sender);

    // Moves the picker to the paint state's foreground colour and lets the labels, the palette window
    // and the tool options previews follow.
    void SyncWithForeColor();
    // Repaints the picker, the swatches and the labels.
    void Redraw();
    void PlaceDefault();
    void SavePlacement();

    void UpdateValueLabels();
    void ApplyPickedColor();
    void SwapColors();
    void ResetColors();
    void UpdatePaletteWindow();
};

// Red, green and blue as six upper-case hexadecimal digits ("12AB0C"); alpha is ignored.
std::string ColorToHexText(uint32_t colour);
// The grey density label text ("[ 100 % ]") of a grey colour; empty for any other colour.
std::string ColorDensityText(uint32_t colour);

// The one instance, created at program start.
extern TFormColor* FormColor;

}  // namespace tavu
