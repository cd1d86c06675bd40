// The exposure dialog of a Radiance picture being opened ("露出の調整"): a tone-mapped preview of a
// reduced copy of the picture, an exposure track bar and a status bar that reads out the picture's
// values under the pointer. Made once at program start; each open hands it a new picture.
#pragma once

#include <cstdint>

#include "image/image_f4.h"
#include "image/image_view.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TLabel;
class TPaintBox;
class TStatusBar;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormOpenRadiance : public platform::TForm {
public:
    TFormOpenRadiance();
    ~TFormOpenRadiance() override;

    // Only the preview's place and size; not shown.
    platform::TPaintBox* PaintBox;
    platform::TLabel* Label;
    platform::TTrackBar* TrackBarExposure;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    CImageView view;
    // The picture reduced (or enlarged) to fit the paint box.
    CImageF4 preview;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;

    // Takes a reduced copy of the picture, exposure back at 1 (position 100).
    void SetImage(const CImageF4& source);
    // 0.01 at position 1, 1 at 100, 30 at 300 and 200 at 400, linear in between.
    double GetExposure() const;

    void FormCreate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void TrackBarExposureChange(platform::TObject* sender);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    // The preview on a checkerboard, drawn at the paint box's place, and the readout when asked.
    void RenderPreview(bool readout = true);
    // "RGB = ( r, g, b )" of the preview's pixel under the pointer (0 outside it).
    void UpdateReadout();
};

extern TFormOpenRadiance* FormOpenRadiance;

// Shows the dialog for the picture; false when it was cancelled. Without the dialog (a program that
// made none) the exposure is 1.
bool AskRadianceExposure(const CImageF4& image, double* exposure);

}  // namespace tavu
