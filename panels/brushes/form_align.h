// The snap window: the snap mode of brush strokes (off and six guides, with a button that starts
// defining the guide) or the shape overlay of the shape tools (off, grid, centimetre and millimetre
// rulers), one page at a time as the current tool asks. It works on the program's one snap record,
// which the main window owns and every document reaches through its core.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"
#include "widgets/tool_window.h"

namespace platform {
class TPaintBox;
class TSpeedButton;
}  // namespace platform

namespace tavu {

class CMangaAlign;

class TFormAlign : public TToolWindow {
public:
    static constexpr int32_t kButton = 18;

    TFormAlign();
    ~TFormAlign() override;

    platform::TSpeedButton* SpeedButtonBrush;
    platform::TPaintBox* PaintBoxBrushOff;
    platform::TPaintBox* PaintBoxBrush;

    // 0 the brush snap page, 1 the shape page.
    int32_t page = 0;
    // Brush off and the six snap modes; shape off, grid, centimetres, millimetres.
    CImageView buttonImages[11];
    CImageView offImage;
    CImageView stripImage;
    // The program's snap record; null until the main window hands it over.
    CMangaAlign* align = nullptr;

    void FormCreate(platform::TObject* sender);
    void PlaceDefault();
    void SaveSettings();
    // Everything that shows the snap record: the define button, definition mode, the caption and
    // the buttons; the active canvas is redrawn.
    void UpdateSnapPanel();
    void DrawModeButtons();
    // The page the current tool asks for.
    void SelectPageForTool();
    // Starts defining the guide of the current mode on the active document.
    void DefineGuide();
    void PaintBoxBrushOffMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                   platform::TShiftState shift, int x, int y);
    void PaintBoxBrushMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                                int x, int y);
    void SpeedButtonBrushClick(platform::TObject* sender);

private:
    void LoadPictures();
};

extern TFormAlign* FormAlign;

}  // namespace tavu
