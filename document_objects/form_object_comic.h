// The comic page guide dialog ("漫画補助線のプロパティ"): the name, the basic and trim frames in
// centimetres, the bleed and the spread with its offset in millimetres, and four page templates.
// Its settings go into the object only when every size reads as a number above 0; a bleed or
// offset the up-downs cannot show is kept unless the user moves its up-down.
#pragma once

#include <string>

#include "platform/forms_form.h"
#include "vector/manga_vector_prop.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TStatusBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaVector;

class TFormObjectComic : public platform::TForm {
public:
    TFormObjectComic();
    ~TFormObjectComic() override;

    platform::TLabel* LabelName;
    platform::TEdit* EditName;
    platform::TLabel* LabelTemplate;
    platform::TComboBox* ComboBoxTemplate;
    platform::TLabel* LabelInner;
    platform::TLabel* LabelInnerWidth;
    platform::TEdit* EditInnerWidth;
    platform::TLabel* LabelInnerHeight;
    platform::TEdit* EditInnerHeight;
    platform::TLabel* LabelOuter;
    platform::TLabel* LabelOuterWidth;
    platform::TEdit* EditOuterWidth;
    platform::TLabel* LabelOuterHeight;
    platform::TEdit* EditOuterHeight;
    platform::TLabel* LabelCut;
    platform::TEdit* EditCut;
    platform::TUpDown* UpDownCut;
    platform::TLabel* LabelCutMm;
    platform::TCheckBox* CheckBoxOpen;
    platform::TLabel* LabelOpenOffset;
    platform::TEdit* EditOpen;
    platform::TUpDown* UpDownOpen;
    platform::TLabel* LabelOpenMm;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    // The edited object's properties while the dialog is open.
    TMangaVectorProp backupProp;

    // For a new guide: the name "Custom"; the other fields keep what they showed last.
    void PrepareAdd();
    void ShowComicPage(const CMangaVector& object);
    // Every field into the page settings; false, changing nothing, when a size is not a number
    // above 0.
    bool ReadComicPage(TComicPageProp& page) const;
    // The same as the caller's apply step.
    bool ApplyTo(TComicPageProp& page) const { return ReadComicPage(page); }
    void UpdateSpreadControls();

    void ComboBoxTemplateSelect(platform::TObject* sender);
    void EditInnerWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditInnerHeightKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditOuterWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditOuterHeightKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void CheckBoxOpenClick(platform::TObject* sender);
    void BitBtnOkClick(platform::TObject* sender);

private:
    // Up-down positions ShowComicPage loaded and the values behind them.
    int loadedCut_ = -100000;
    int loadedOpen_ = -100000;
    double loadedCutSize_ = 0;
    double loadedOpenOffset_ = 0;
};

extern TFormObjectComic* FormObjectComic;

}  // namespace tavu
