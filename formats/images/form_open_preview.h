// The open dialog that previews the chosen picture while the user browses: a 150 x 150 picture of
// the file fitted over a checkerboard, the file's size in pixels, a switch that turns the preview off
// and a progress bar, all below the dialog's own controls. Any picture the image loader reads is
// previewed; a dialog that knows more kinds of file answers LoadTypedPreview for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "image/image_view.h"
#include "image/progress.h"
#include "platform/services_open_dialog.h"

namespace platform {
class TCheckBox;
class TLabel;
class TPaintBox;
class TPanel;
class TProgressBar;
}  // namespace platform

namespace tavu {

constexpr int32_t kOpenPreviewSide = 150;

class TFormOpenPreview : public platform::TOpenDialog {
public:
    explicit TFormOpenPreview(platform::TComponent* owner);
    ~TFormOpenPreview() override;

    platform::TCheckBox* refCheckBox = nullptr;
    // The frame of the preview (a panel) and the paint box that covers it.
    platform::TPanel* prevPaintBox = nullptr;
    platform::TPaintBox* PaintBox = nullptr;
    platform::TProgressBar* ProgressBar = nullptr;
    platform::TLabel* SizeText = nullptr;

    // What the preview shows, and whether the current choice produced it and any choice ever did.
    const CImageView* PreviewImage() const { return previewImage_.get(); }
    bool PreviewValid() const { return previewValid_; }
    bool PreviewShown() const { return previewShown_; }

    // Loads the chosen file into the preview, or clears the preview when the switch is off or the file
    // cannot be previewed, then tells OnSelectionChange.
    void UpdatePreview();
    // Sets the switch and shows or clears the preview at once.
    void SetPreviewChecked(bool checked);
    void PaintPreview();
    void LayoutControls();

    // A hook for kinds of file the image loader does not read (extension lower-case with its dot):
    // true when it filled the image; width and height are then the size the size text gives, and a
    // message left non-empty replaces the size text. This dialog knows no more kinds.
    virtual bool LoadTypedPreview(std::string fileName, std::string extension, CImage32* image, int32_t* width,
                                  int32_t* height, std::string* message);

protected:
    void DoShow() override;
    void DoSelectionChange() override;

private:
    void FillChecker();
    bool PreviewChecked() const;

    std::unique_ptr<CImageView> previewImage_;
    bool previewValid_ = false;
    bool previewShown_ = false;
};

// The progress of the last preview dialog made: a percent report moves its bar, and every report
// repaints it; answers true (go on). False while no preview dialog exists.
bool OpenPreviewProgress(TProgressInfo info);
// That dialog, or null.
TFormOpenPreview* OpenPreviewDialog();

}  // namespace tavu
