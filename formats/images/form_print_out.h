// The print options dialog: before a document is printed it reads the current printer's page
// geometry, shows the printer's name, resolution, paper size and unprintable margins, lets the user
// choose the number of copies and the placement (top left or centred), and draws a small picture of
// the paper with the document on it at its printed size. Made once at start and kept for the run;
// the print command prepares it, shows it and prints with the page record it filled.
#pragma once

#include <cstdint>
#include <functional>

#include "image/image32.h"
#include "image/image_view.h"
#include "platform/forms_form.h"
#include "support/printer_metrics.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaEngine;

// What the dialog needs of the program: the whole document drawn into a picture of the picture's
// size (the canvas view does it). Filled at start.
struct TPrintOutHost {
    std::function<void(CMangaEngine* document, CImage32* target)> renderDocument;
};
TPrintOutHost& PrintOutHost();

class TFormPrintOut : public platform::TForm {
public:
    TFormPrintOut();
    ~TFormPrintOut() override;

    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelName;
    platform::TLabel* LabelPrinterName;
    platform::TLabel* LabelReso;
    platform::TLabel* LabelDpi;
    platform::TLabel* LabelSize;
    platform::TLabel* LabelPaperWidth;
    platform::TLabel* LabelPaperHeight;
    platform::TLabel* LabelPaperX;
    platform::TLabel* LabelPaperY;
    platform::TLabel* LabelMargin;
    platform::TLabel* LabelMarginWidth;
    platform::TLabel* LabelMarginHeight;
    platform::TLabel* LabelMarginX;
    platform::TLabel* LabelMarginY;
    platform::TLabel* LabelNum;
    platform::TEdit* EditNum;
    platform::TUpDown* UpDownNum;
    platform::TLabel* LabelPos;
    platform::TComboBox* ComboBoxPos;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    // The paper picture as it is drawn into the dialog at (0, 0), the paper fitted into it, and the
    // document at the paper picture's scale.
    CImageView preview;
    CImage32 paperImage;
    CImage32 documentImage;
    TPrinterMetrics metrics;
    double previewScaleX = 0;
    double previewScaleY = 0;

    // Reads the current printer and renders the document for the paper picture. False, after saying
    // so, when there is no printer or it cannot tell its page.
    bool PrepareForDocument(CMangaEngine* document);
    void DrawPaperPreview();

    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
};

// The dialog made at start (made here when the program did not); null after the program ends.
TFormPrintOut& PrintOutForm();

}  // namespace tavu
