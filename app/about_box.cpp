#include "app/about_box.h"

#include "image/runtime_info.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_image.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/user_locale.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

using namespace platform;

TAboutBox::TAboutBox() : TForm("TAboutBox", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetCaption(GetRuntimeInfo().language == 1 ? std::string("Version") : Utf8ToSjis("バージョン情報"));
    SetClientSize(309, 361);
    SetFormPosition(TPosition::ScreenCenter);
    Image = new TImage(this, "Image");
    Image->SetBounds(4, 4, 300, 225);
    LabelLanguage = new TLabel(this, "LabelLanguage");
    LabelLanguage->SetCaption("Language is");
    LabelLanguage->SetBounds(8, 260, 70, 14);
    // The two fields show what the system says of the user's language, for reading only; the first is
    // wide enough for the longer language names.
    EditLanguage = new TEdit(this, "EditLanguage");
    EditLanguage->SetBounds(84, 256, 160, 21);
    EditLanguage->SetReadOnly(true);
    EditCode = new TEdit(this, "EditCode");
    EditCode->SetBounds(250, 256, 50, 21);
    EditCode->SetReadOnly(true);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(116, 296, 80, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSimpleText(std::string("Version ") + kProgramVersionText);
    SetBorderIcons(0);
    SetVisible(false);
    // Filled as the window shows, and again whenever it is activated.
    OnShow = [this](TObject* s) { FormActivate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
}

void TAboutBox::FormActivate(TObject*) {
    EditLanguage->SetText(GetUserLanguageEnglishName());
    EditCode->SetText(GetUserLanguageAbbreviation());
}

}  // namespace tavu
