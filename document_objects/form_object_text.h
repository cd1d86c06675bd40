// The text object dialog: the lines of a text object and its typography (face, size and unit, styles,
// vertical writing, character and line spacing, alignment, rotation, anti-aliasing, text colour and an
// optional coloured edge). While it is open it previews the settings on the object itself, half a
// second after the last edit. The object panel opens it to add a text object, to edit one, or to edit
// the common style of several; the panel owns the temporary object, the backup, the undo records and
// the final change. The dialog records no undo.
//
// Numbers typed into the size and spacing boxes are taken as typed; the layout bounds them. A size that
// is not above 0 is no size at all and is treated like text that is not a number: applying stops there
// and the size and the spacings after it keep their old values.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "platform/forms_form.h"
#include "platform/forms_up_down.h"
#include "vector/manga_vector.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMemo;
class TMenuItem;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TStatusBar;
class TTimer;
}  // namespace platform

namespace tavu {

class CMangaEngine;

class TFormObjectText : public platform::TForm {
public:
    TFormObjectText();
    ~TFormObjectText() override;

    platform::TPanel* PanelTop;
    platform::TLabel* LabelFont;
    platform::TComboBox* ComboBoxFont;
    platform::TUpDown* UpDownFont;
    platform::TSpeedButton* SpeedButton;
    platform::TLabel* LabelSize;
    platform::TComboBox* ComboBoxSize;
    platform::TUpDown* UpDownSize;
    platform::TLabel* LabelUnit;
    platform::TComboBox* ComboBoxUnit;
    platform::TCheckBox* CheckBoxBold;
    platform::TCheckBox* CheckBoxItalic;
    platform::TCheckBox* CheckBoxUnder;
    platform::TCheckBox* CheckBoxStrike;
    platform::TCheckBox* CheckBoxAA;
    platform::TCheckBox* CheckBoxColumn;
    platform::TCheckBox* CheckBoxEdge;
    platform::TLabel* LabelColor;
    platform::TPaintBox* PaintBoxColor;
    platform::TLabel* LabelCharMargin;
    platform::TComboBox* ComboBoxCharMargin;
    platform::TUpDown* UpDownCM;
    platform::TLabel* LabelLineMargin;
    platform::TComboBox* ComboBoxLineMargin;
    platform::TUpDown* UpDownLM;
    platform::TLabel* LabelAlign;
    platform::TComboBox* ComboBoxAlign;
    platform::TLabel* LabelRot;
    platform::TEdit* EditRot;
    platform::TUpDown* UpDownRot;
    platform::TLabel* LabelDeg;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TCheckBox* CheckBoxPreview;
    platform::TPanel* PanelEdge;
    platform::TLabel* LabelEdgeColor;
    platform::TPaintBox* PaintBoxEdge;
    platform::TLabel* LabelEdgeWidth;
    platform::TEdit* EditEdge;
    platform::TUpDown* UpDownEdge;
    platform::TLabel* Label3;
    platform::TMemo* Memo;
    platform::TStatusBar* StatusBar;
    platform::TTimer* Timer;
    platform::TPopupMenu* PopupMenu;

    // Own data.
    // True until the face list has been filled once.
    bool fontsPending = true;
    // A copy of the object being edited, made and used by the object panel: the object is restored
    // from it on Cancel and before the undo step is recorded.
    CMangaVector backupObject;
    // The face chosen last; stored as "LastFontIndex".
    int32_t lastFontIndex = 0;
    // 0xAARRGGBB.
    uint32_t textColor = 0xFF000000u;
    uint32_t edgeColor = 0xFFFFFFFFu;
    // The two colour swatches, each of PaintBoxColor's size.
    CImage32 textSwatch;
    CImage32 edgeSwatch;
    // Set while LoadFromObject fills the controls: no edit is marked and no preview runs meanwhile.
    bool loading = false;
    // An edit waits for its delayed preview.
    bool previewPending = false;
    // GetTimeMs of the latest edit or key stroke.
    uint32_t lastEditTime = 0;
    platform::TMenuItem* recentItems[10] = {};

    // What the object panel calls.
    // Fills the face list from the main window's font list once and selects the last face.
    void LoadFontList();
    // Ticks vertical writing exactly when the chosen face is a vertical variant ("@" first).
    void UpdateVerticalFromFont();
    // The other way round: vertical writing chosen by hand picks the face's vertical twin ("@" +
    // its name) when the list has one, and plain writing the face without the mark.
    void FollowColumnWithFace();
    // Sets every control from a text object.
    void LoadFromObject(const CMangaVector& object);
    // Writes the controls into a text object, its lines too when withLines; the raster is not rebuilt.
    void ApplyToObject(CMangaVector& object, bool withLines);
    // What laying out the text of the controls (their lines too when withLines) holds, beside the
    // raster of the object it replaces (null for a new object, whose settings start from a new
    // text's): the layout, false when the text would not be laid out at the document's resolution.
    bool MeasureLayout(const CMangaEngine& doc, const CMangaVector* replaced, bool withLines,
                       CMangaVector::TTextLayout* layout);
    // Whether the document may hold the text of the controls laid out into the object (null: a new
    // one); tells the user when it may not. A text that would not be laid out takes nothing.
    bool AllowLayout(const CMangaEngine& doc, const CMangaVector* object);
    // Any of the ten recent faces is set.
    bool HasRecentFonts() const;
    // Stores the client size and the last face under "ObjectTextWindow".
    void SaveSettings();

    // Internal operations.
    // Warns in the status line when the size is above 512 pixels and shows the memo in the face.
    void CheckSize();
    // Starts the delayed preview (not while loading).
    void MarkEdited();
    // Writes the settings into the current text object and redraws, when a preview applies.
    void PreviewNow();
    void FontChanged();
    void SelectRecentFont(int index);
    void PaintSwatches();

    // Handlers.
    void FormCreate(platform::TObject* sender);
    void FormShow(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void TimerTimer(platform::TObject* sender);
    void CheckBoxBoldClick(platform::TObject* sender);
    void CheckBoxItalicClick(platform::TObject* sender);
    void CheckBoxUnderClick(platform::TObject* sender);
    void CheckBoxStrikeClick(platform::TObject* sender);
    void CheckBoxColumnClick(platform::TObject* sender);
    void CheckBoxAAClick(platform::TObject* sender);
    void CheckBoxEdgeClick(platform::TObject* sender);
    void ComboBoxAlignSelect(platform::TObject* sender);
    void CheckBoxPreviewClick(platform::TObject* sender);
    void ComboBoxUnitSelect(platform::TObject* sender);
    void ComboBoxSizeSelect(platform::TObject* sender);
    void ComboBoxSizeKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxCharMarginKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxLineMarginKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxCharMarginSelect(platform::TObject* sender);
    void ComboBoxLineMarginSelect(platform::TObject* sender);
    void MemoChange(platform::TObject* sender);
    void EditRotChange(platform::TObject* sender);
    void EditEdgeKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void UpDownEdgeClick(platform::TObject* sender, platform::TUDBtnType button);
    void UpDownRotClick(platform::TObject* sender, platform::TUDBtnType button);
    void MemoKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void MemoKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditRotKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    // The three up-downs of size and spacing report only the direction of a press; their positions
    // are never read.
    void UpDownSizeChangingEx(platform::TObject* sender, platform::TUDBtnType direction);
    void UpDownCMChangingEx(platform::TObject* sender, platform::TUDBtnType direction);
    void UpDownLMChangingEx(platform::TObject* sender, platform::TUDBtnType direction);
    void ComboBoxFontSelect(platform::TObject* sender);
    void UpDownFontClick(platform::TObject* sender, platform::TUDBtnType button);
    void SpeedButtonClick(platform::TObject* sender);
    void RecentFontItemClick(int index);
    void PaintBoxColorMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                platform::TShiftState shift, int x, int y);
    void PaintBoxEdgeMouseDown(platform::TObject* sender, platform::TMouseButton button,
                               platform::TShiftState shift, int x, int y);
    void PaintBoxColorPaint(platform::TObject* sender);

private:
    // ApplyToObject on a text and the properties of its object.
    void ApplyToText(CTextBalloon& text, TMangaVectorProp& prop, bool withLines);

    // Half-point steps of a size or spacing box.
    void StepNumberBox(platform::TComboBox* box, platform::TUDBtnType direction, bool isSize);
    // Offers the colour to the colour chooser; true when the user chose one.
    bool ChooseColor(uint32_t& colour);
};

// The one instance, created at program start.
extern TFormObjectText* FormObjectText;

// The English captions and item lists, as the interface-language switch sets them. The alignment list
// keeps its selection.
void ApplyFormObjectTextEnglish(TFormObjectText* form);

}  // namespace tavu
