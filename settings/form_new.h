// The new-image dialog: a size page (width and height in pixel, cm or inch, a paper type, a recent
// size, the resolution, the first layer's kind and the background) and a template page (a document
// of the template folder). It creates nothing itself: File > New reads its state after OK. Made once
// at start and kept, so its fields, page and lists persist between openings; it keeps its choices in
// the section "NewWindow" and its recent sizes in "style.xml".
#pragma once

#include <cstdint>
#include <string>

#include "document/document_dpi.h"
#include "image/image32.h"
#include "image/image_view.h"
#include "platform/forms_form.h"
#include "support/manga_styles.h"
#include "widgets/unit_size_edit.h"

namespace platform {
class TBitBtn;
class TButton;
class TComboBox;
class TControl;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TPaintBox;
class TStatusBar;
class TTabSheet;
}  // namespace platform

namespace tavu {

class CConfigFile;

// What the size page asks for, read when the user confirms.
struct TNewImageRequest {
    int32_t width = 0;
    int32_t height = 0;
    int32_t dpi = 600;
    // 0 1 bit, 1 8 bits, 2 32 bits per pixel, 3 vector.
    int32_t layerKind = 2;
    bool coloured = false;
    uint32_t colour = 0xFFFFFFFFu;
    // The paper type's index, -1 for none.
    int32_t paperType = -1;
    TMangaStyle style;
};

// Why the size page's values cannot make a document.
enum class ENewImageCheck { kOk, kNotANumber, kBadResolution, kBadSize };

class TFormNew : public platform::TForm {
public:
    // Resolutions a new image may have; sizes are those of every canvas (1 to 32760 pixels).
    static constexpr int32_t kMinDpi = kMinDocumentDpi;
    static constexpr int32_t kMaxDpi = kMaxDocumentDpi;

    TFormNew();
    ~TFormNew() override;

    platform::TPageControl* PageControl;
    platform::TTabSheet* TabSheetSize;
    platform::TTabSheet* TabSheetTemplate;
    platform::TLabel* LabelWidth;
    platform::TEdit* EditWidth;
    platform::TComboBox* ComboBoxX;
    platform::TLabel* LabelHeight;
    platform::TEdit* EditHeight;
    platform::TComboBox* ComboBoxY;
    platform::TLabel* LabelType;
    platform::TComboBox* ComboBoxType;
    platform::TLabel* LabelReso;
    platform::TComboBox* ComboBoxDpi;
    platform::TLabel* Label4;
    platform::TLabel* LabelLayer;
    platform::TComboBox* ComboBoxLayer;
    platform::TLabel* LabelBG;
    platform::TComboBox* ComboBoxAlpha;
    platform::TPaintBox* PaintBoxColor;
    platform::TLabel* LabelPreview;
    platform::TPaintBox* PaintBoxPreview;
    platform::TLabel* LabelStyle;
    platform::TListBox* ListBoxStyle;
    platform::TButton* ButtonDelete;
    platform::TLabel* LabelPreview2;
    platform::TPaintBox* PaintBoxPreview2;
    platform::TLabel* LabelTemplateFile;
    platform::TListBox* ListBoxTemplate;
    platform::TButton* ButtonTemplate;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    CUnitSizeEdit SizeEdit;
    uint32_t BackColor = 0xFFFFFFFFu;
    CImageView ColorImage;
    CMangaStyles Styles;
    CImageView PreviewImage;
    CImage32 TemplateImage;
    int32_t TemplateWidth = 1;
    int32_t TemplateHeight = 1;

    // Where the dialog's settings live; given once, before FormCreate.
    CConfigFile* config = nullptr;
    std::string settingsFolder;
    // Ends with the separator.
    std::string templateFolder;
    // "style.xml" existed but could not be read: it is left as it is at close.
    bool stylesUnreadable = false;
    // The field whose value was refused, focused with its text selected whenever the dialog is active
    // again (as the refusal's message goes); none once the dialog is shown anew.
    platform::TControl* fieldToMend = nullptr;

    // Gives the dialog its settings store and folders, then reads its kept choices.
    void Setup(CConfigFile* store, const std::string& settings, const std::string& templates);

    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void PageControlChange(platform::TObject* sender);
    void EditWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditHeightKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxXSelect(platform::TObject* sender);
    void ComboBoxYSelect(platform::TObject* sender);
    void ComboBoxTypeSelect(platform::TObject* sender);
    void ComboBoxDpiSelect(platform::TObject* sender);
    void ComboBoxDpiKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxAlphaChange(platform::TObject* sender);
    void ListBoxStyleClick(platform::TObject* sender);
    void ListBoxStyleKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ButtonDeleteClick(platform::TObject* sender);
    void PaintBoxColorMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                platform::TShiftState shift, int x, int y);
    void ListBoxTemplateClick(platform::TObject* sender);
    void ListBoxTemplateDblClick(platform::TObject* sender);
    void ButtonTemplateClick(platform::TObject* sender);
    void BitBtnOkClick(platform::TObject* sender);

    void RefreshStyleList();
    void RefreshTemplateList();
    void DeleteSelectedStyle();
    void ApplyDpiText();
    void DrawPreviews();
    void UpdateStatusBar();
    void UpdateOkButton();
    void FocusWidthEdit();
    // The field to mend, or else the width, focused with its text selected (on the size page only).
    void FocusFieldToMend();
    bool IsTemplateSelected() const;
    // The selected template's full path; empty when none is selected or the file is gone.
    std::string GetTemplatePath() const;
    // The resolution text as a usable resolution; false when it is not a whole number from 1 up.
    bool GetDpi(int32_t* dpi) const;
    // The size page's values as File > New builds from them; where they cannot make a document, the
    // field at fault goes to refused (when given).
    ENewImageCheck ReadRequest(TNewImageRequest* out, platform::TControl** refused = nullptr) const;
    // The "NewWindow" keys into the store and the styles into "style.xml"; false when "style.xml"
    // could not be written.
    bool SaveSettings();
};

// The dialog the program made at start (made on first use otherwise).
TFormNew& NewImageForm();

}  // namespace tavu
