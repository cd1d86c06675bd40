/*
 * Extends the open dialog with a small preview of the selected file. A new selection or a click on
 * the check box leads to UpdatePreview, which loads the picture, scales it into previewImage_ and
 * sets the caption; PaintPreview then copies that image to the window whenever it is needed.
 * Progress callbacks carry no object, so they find the dialog through g_dialog, which is set for
 * the dialog's lifetime. Loading runs to its end within the selection event, so the bar has to be
 * repainted from inside the callback.
 */
#include "formats/images/form_open_preview.h"

#include <algorithm>

#include "formats/images/form_open_preview_texts.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "image/blt_info.h"
#include "image/rect.h"
#include "image/size_fit.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_progress_bar.h"
#include "support/file_services.h"
#include "support/number_text.h"
#include "support/path_text.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// The preview dialog that progress reports go to; one exists at a time.
TFormOpenPreview* g_dialog = nullptr;

// The room below the dialog's controls: 260 x 100 dialog units of the 9-point font the area is
// designed in, a little higher so that the whole frame fits.
constexpr int kAreaWidth = 390;
constexpr int kAreaHeight = 156;

// Gives a size only. The position stays at 0, 0 until LayoutControls places the control, and the
// pointer is returned so that creation and sizing fit in one expression.
template <class T>
T* Sized(T* control, int width, int height) {
    control->SetBounds(0, 0, width, height);
    return control;
}

}  // namespace

TFormOpenPreview* OpenPreviewDialog() {
    return g_dialog;
}

// Has the form of a progress callback and is handed to ResampleFrom as one. Only reports of kind 0
// move the bar; others just repaint it. False means there was no dialog or bar to report to.
bool OpenPreviewProgress(TProgressInfo info) {
    if (!g_dialog || !g_dialog->ProgressBar) return false;
    if (info.kind == 0) g_dialog->ProgressBar->SetPosition(int(info.percent));
    g_dialog->ProgressBar->Repaint();
    return true;
}

TFormOpenPreview::TFormOpenPreview(TComponent* owner) : TOpenDialog(owner, "FormOpenPreview") {
    TWinControl* area = TemplateArea();
    area->SetBounds(0, 0, kAreaWidth, kAreaHeight);
    refCheckBox = Sized(new TCheckBox(area, "refCheckBox"), 200, 16);
    prevPaintBox = Sized(new TPanel(area, "prevPaintBox"), kOpenPreviewSide, kOpenPreviewSide);
    prevPaintBox->SetBevelInner(TBevelCut::Raised);
    prevPaintBox->SetBevelOuter(TBevelCut::Lowered);
    PaintBox = Sized(new TPaintBox(prevPaintBox, "PaintBox"), kOpenPreviewSide, kOpenPreviewSide);
    PaintBox->SetAlign(TAlign::Client);
    // The dialog draws the preview itself, whenever the frame is painted.
    PaintBox->SetVisible(false);
    ProgressBar = Sized(new TProgressBar(area, "ProgressBar"), 200, 16);
    ProgressBar->SetMin(0);
    ProgressBar->SetMax(100);
    ProgressBar->SetStep(10);
    SizeText = Sized(new TLabel(area, "SizeText"), 200, 16);
    refCheckBox->SetCaption(InLanguage(kOpenPreviewCheck));
    SizeText->SetCaption(InLanguage(kOpenPreviewSizePrefix));
    // Checked before OnClick is attached, so that this first change does not start an update while
    // the dialog is still being built.
    refCheckBox->SetChecked(true);
    refCheckBox->OnClick = [this](TObject*) { UpdatePreview(); };
    prevPaintBox->OnPaint = [this](TObject*) { PaintPreview(); };
    prevPaintBox->OnResize = [this](TObject*) { PaintPreview(); };
    // Made once and reused for every file; UpdatePreview refills it instead of allocating a new
    // one.
    previewImage_ = std::make_unique<CImageView>(kOpenPreviewSide, kOpenPreviewSide);
    previewImage_->Fill(0xFFFFFFFFu);
    g_dialog = this;
}

TFormOpenPreview::~TFormOpenPreview() {
    // Progress reports after this dialog is gone reach nothing.
    if (g_dialog == this) g_dialog = nullptr;
    // PaintBox is a child of prevPaintBox and is deleted ahead of it. The pointers are cleared
    // afterwards because PreviewChecked and PaintPreview test them before use.
    delete PaintBox;
    delete prevPaintBox;
    delete refCheckBox;
    delete ProgressBar;
    delete SizeText;
    PaintBox = nullptr;
    prevPaintBox = nullptr;
    refCheckBox = nullptr;
    ProgressBar = nullptr;
    SizeText = nullptr;
    previewImage_.reset();
}

// Loads nothing: the false sends UpdatePreview on to LoadImageFileFor. A version that returns true
// supplies the picture, the width and height for the caption, and optionally a message that
// replaces the size text.
bool TFormOpenPreview::LoadTypedPreview(std::string, std::string, CImage32*, int32_t*, int32_t*, std::string*) {
    return false;
}

bool TFormOpenPreview::PreviewChecked() const {
    return refCheckBox && refCheckBox->Checked();
}

void TFormOpenPreview::FillChecker() {
    previewImage_->FillCheckerOffset(0xFFFFFFFFu, 0xFFE0E0E0u, 6, 0, 0);
}

// Places everything upward from the bottom edge of the area. With a client height of 156 the check
// box starts at 98, the size text at 118 and the progress bar at 134, while the frame ends 2
// pixels above the bottom.
void TFormOpenPreview::LayoutControls() {
    const int bottom = TemplateArea()->ClientHeight();
    prevPaintBox->SetBounds(16, bottom - 2 - prevPaintBox->Height(), prevPaintBox->Width(), prevPaintBox->Height());
    refCheckBox->SetBounds(174, bottom - 58, refCheckBox->Width(), refCheckBox->Height());
    SizeText->SetBounds(174, bottom - 38, SizeText->Width(), SizeText->Height());
    ProgressBar->SetBounds(174, bottom - 22, ProgressBar->Width(), ProgressBar->Height());
}

// Any failure on the way leaves previewValid_ false and falls through to the block that resets
// caption and picture. Success and failure alike end with a paint and the base class's selection
// handling.
void TFormOpenPreview::UpdatePreview() {
    if (!previewImage_) return;
    TProgressInfo start;
    start.kind = 0;
    start.percent = 0;
    OpenPreviewProgress(start);
    const std::string name = fileName;
    // The name may be that of a folder or of a file that does not exist; neither is handed to a
    // loader, and the preview is cleared instead.
    const bool qualifies = PathExists(name) && !IsExistingFolder(name);
    previewValid_ = false;
    if (PreviewChecked() && qualifies) {
        CWaitCursorScope wait;
        // A preview that fails says nothing; its reason goes with it and never reaches a real open.
        CPictureFailureScope failure;
        // Put in lower case so that the loaders see the same extension for "JPG" and "jpg".
        std::string extension = GetPathExtension(name);
        StringToLower(&extension);
        std::string message;
        int32_t width = 0, height = 0;
        CImage32 image;
        bool loaded = LoadTypedPreview(name, extension, &image, &width, &height, &message);
        if (!loaded) {
            int32_t dpi = 0;
            loaded = LoadImageFileFor(EPictureUse::kPreview, image, name, extension, &dpi);
            // LoadTypedPreview reports its own width and height, which may differ from the size of
            // the image it returns. Here the loaded image is the only source for them, and the dpi
            // value is not used.
            width = image.width;
            height = image.height;
        }
        // Laid down before the picture, so it covers the previous preview and stays visible around
        // a picture that does not fill the square.
        FillChecker();
        if (loaded && image.pixels && image.width > 0 && image.height > 0) {
            NRECT fit;
            FitSizeKeepAspect(kOpenPreviewSide, kOpenPreviewSide, image.width, image.height, &fit);
            // A picture of extreme proportions still shows as a line of at least one pixel.
            const int32_t w = std::max<int32_t>(1, fit.width), h = std::max<int32_t>(1, fit.height);
            CImage32 fitted;
            if (fitted.Resize(w, h) && fitted.ResampleFrom(image, 1, OpenPreviewProgress)) {
                // Centres the picture by halving side and picture separately; an odd width of 75
                // counts as 37, so the spare pixel falls to the right.
                const int32_t x = kOpenPreviewSide / 2 - w / 2, y = kOpenPreviewSide / 2 - h / 2;
                TBltInfo32 blend;
                blend.mode = 12;
                previewImage_->BltImage(blend, x, y, fitted);
                // Drawn after the picture, which would otherwise cover it.
                previewImage_->DrawRectOutline(x, y, w, h, 0xFF000000u, 128);
                // Sets the bar to its end whatever the last progress report said.
                ProgressBar->SetPosition(100);
                SizeText->SetCaption(!message.empty() ? message
                                                      : InLanguage(kOpenPreviewSizePrefix) +
                                                            IntToString(width) + kOpenPreviewSizeTimes +
                                                            IntToString(height) + kOpenPreviewSizeUnit);
                previewValid_ = true;
                // Stays set from the first success on, since nothing here resets it. Before that
                // PaintPreview draws nothing; afterwards it also draws the bare checker, which is
                // how a later failure removes the old picture.
                previewShown_ = true;
            }
        }
    }
    // Also reached when the file loaded but could not be scaled, or when the check box is off, so
    // the size of an earlier file never stays in the caption.
    if (!previewValid_) {
        SizeText->SetCaption(InLanguage(kOpenPreviewSizePrefix));
        FillChecker();
    }
    PaintPreview();
    // The class name is needed: an unqualified call would reach this class's own
    // DoSelectionChange, which calls UpdatePreview again without end.
    TOpenDialog::DoSelectionChange();
}

// Either branch leads to a single update. Calling UpdatePreview after SetChecked as well would
// load the file twice.
void TFormOpenPreview::SetPreviewChecked(bool checked) {
    // A change of the switch runs its click handler, which shows or clears the preview.
    if (refCheckBox->Checked() != checked)
        refCheckBox->SetChecked(checked);
    else
        UpdatePreview();
}

// Draws from the finished image without loading anything, so it is cheap enough for every paint
// and resize of the frame.
void TFormOpenPreview::PaintPreview() {
    if (!previewImage_ || !previewShown_ || !PaintBox) return;
    previewImage_->DrawToWindowAt(PaintBox, 0, 0);
}

// The controls still lie at 0, 0 from their creation, so they are placed before the preview is
// painted and the base class goes on.
void TFormOpenPreview::DoShow() {
    LayoutControls();
    PaintPreview();
    TOpenDialog::DoShow();
}

// The base class is not called here because UpdatePreview ends with that call; adding it would
// handle the selection twice.
void TFormOpenPreview::DoSelectionChange() {
    UpdatePreview();
}

}  // namespace tavu
