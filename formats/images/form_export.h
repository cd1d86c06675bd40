// The export settings dialog ("エクスポート設定"): whether transparency is kept (PNG and TGA) and
// the JPEG quality, asked before a document is flattened and written to a picture file. It is made
// once at program start and keeps its control values between uses; the document window presets and
// shows it (TMDIChild::AskExportOptions).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TLabel;
class TStatusBar;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormExport : public platform::TForm {
public:
    TFormExport();
    ~TFormExport() override;

    platform::TCheckBox* CheckBoxAlpha;
    platform::TLabel* LabelJpeg;
    platform::TTrackBar* TrackBarJpeg;
    platform::TLabel* LabelJpegValue;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    // The active document's canvas size; false when there is none. Set by the main window.
    std::function<bool(int32_t* width, int32_t* height)> activeCanvasSize;

    void FormCreate(platform::TObject* sender);
    void FormShow(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void TrackBarJpegChange(platform::TObject* sender);
    // "width * height (32bpp)" of the active document; unchanged without one.
    void UpdateSizeText();
};

extern TFormExport* FormExport;

}  // namespace tavu
