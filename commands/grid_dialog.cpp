#include "commands/grid_dialog.h"

#include <cstdio>

#include "commands/dialog_util.h"
#include "commands/output_commands.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_page_control.h"
#include "platform/forms_up_down.h"
#include "support/form_texts.h"
#include "support/manga_system.h"

namespace tavu {

using namespace platform;

namespace {

TFormGridSet* g_form = nullptr;

// clang-format off
const TFormTextRow kTexts[] = {
    {"", u8"グリッド設定", nullptr},
    {"TabSheetPixel", u8"Pixel", nullptr},
    {"TabSheetCm", u8"Cm", nullptr},
    {"LabelZoom", u8"強調線の間隔", nullptr},
};
// clang-format on

}  // namespace

TFormGridSet::TFormGridSet() : TForm("TFormGridSet", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(240, 170);
    PageControl = Place(new TPageControl(this, "PageControl"), 8, 8, 224, 80);
    TabSheetPixel = new TTabSheet(PageControl, "TabSheetPixel");
    TabSheetCm = new TTabSheet(PageControl, "TabSheetCm");
    EditWidthPixel = Place(new TEdit(TabSheetPixel, "EditWidthPixel"), 8, 8, 80, 21);
    EditHeightPixel = Place(new TEdit(TabSheetPixel, "EditHeightPixel"), 100, 8, 80, 21);
    EditWidthCm = Place(new TEdit(TabSheetCm, "EditWidthCm"), 8, 8, 80, 21);
    EditHeightCm = Place(new TEdit(TabSheetCm, "EditHeightCm"), 100, 8, 80, 21);
    LabelZoom = Place(new TLabel(this, "LabelZoom"), 8, 100, 100, 13);
    EditZoom = Place(new TEdit(this, "EditZoom"), 112, 96, 48, 21);
    UpDownZoom = Place(new TUpDown(this, "UpDownZoom"), 160, 96, 16, 21);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 40, 132, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 124, 132, 75, 25);
    ApplyFormTexts(this, kTexts, int(sizeof(kTexts) / sizeof(kTexts[0])));
    UpDownZoom->SetMin(1);
    UpDownZoom->SetMax(100);
    UpDownZoom->SetAssociate(EditZoom);
}

TFormGridSet::~TFormGridSet() {
    if (g_form == this) g_form = nullptr;
    DestroyComponents();
}

void TFormGridSet::Load(const CMangaSystem& s) {
    UpDownZoom->SetPosition(s.gridZoom);
    EditWidthPixel->SetText(std::to_string(s.gridPixelX));
    EditHeightPixel->SetText(std::to_string(s.gridPixelY));
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", s.gridCmX);
    EditWidthCm->SetText(text);
    std::snprintf(text, sizeof text, "%.2f", s.gridCmY);
    EditHeightCm->SetText(text);
    PageControl->SetActivePageIndex(s.gridUnit == 1 ? 1 : 0);
}

void TFormGridSet::Store(CMangaSystem* s) {
    const int32_t page = PageControl->ActivePageIndex();
    ApplyGridSettings(s, page, page == 0 ? EditWidthPixel->Text() : EditWidthCm->Text(),
                      page == 0 ? EditHeightPixel->Text() : EditHeightCm->Text(), UpDownZoom->Position());
}

TFormGridSet& GridSetForm() {
    return FormOnce(g_form);
}

}  // namespace tavu
