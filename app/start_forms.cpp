#include "app/start_forms.h"

#include <string>

#include "app/display_list.h"
#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/selection_dialogs.h"
#include "document_objects/form_object_img.h"
#include "document_objects/form_object_text.h"
#include "platform/app_application.h"
#include "platform/forms_menus.h"
#include "platform/services_screen.h"
#include "shortcuts/form_env.h"
#include "shortcuts/form_tab.h"
#include "support/message_box.h"
#include "support/message_catalogue.h"

namespace tavu {

using namespace platform;

namespace {

const char* const kFormNames[] = {
    "TMainForm",         "TFormProgress",        "TFormResource",        "TAboutBox",
    "TFormNavi",         "TFormLayer",           "TFormObject",          "TFormColor",
    "TFormPalette",      "TFormToolbar",         "TFormAlign",           "TFormControl",
    "TFormBrush",        "TFormBrushControl",    "TFormObjectProperty",  "TFormLayerProperty",
    "TFormGridSet",      "TFormMaterial",        "TFormAnalyze",         "TFormBrushDesign",
    "TFormResize2",      "TFormResample",        "TFormExport",          "TFormObjectText",
    "TFormObjectImg",    "TFormNew",             "TFormRasterizeOption", "TFormPrintOut",
    "TFormSelectMode",   "TFormCapture",         "TFormDither",          "TFormScriptAbout",
    "TFormScriptManage", "TFormScriptNew",       "TFormSelectExtend",    "TFormStrokeAnalyze",
    "TFormObjectFiller", "TFormSelectRange",     "TFormMovie",           "TFormRot",
    "TFormPaletteProp",  "TFormTextureProperty", "TFormLayerHalftone",   "TFormLayerSelect",
    "TFormPSDOption",    "TFormMove",            "TFormZoom",            "TFormObjectAdd",
    "TFormObjectAddPolygon", "TFormObjectComic", "TFormSelectBorder",    "TFormOpenRadiance",
    "TFormObject3D",     "TFormObject3DProperty", "TFormEnv",            "TFormSleepPSD",
    "TFormTextureName",  "TFormTab",             "TFormFilterTest",      "TFormFilterHSV",
    "TFormFilterLevel",  "TFormFilterContrast",  "TFormFilterGauss",     "TFormFilterMosaic",
    "TFormFilterPoster", "TFormFillerProperty",  "TFormFilterBalance",   "TFormFilterChannel",
    "TFormFilterTonecurve", "TFormFilterMotion", "TFormFilterRadial",    "TFormFilterNoise",
    "TFormFilterConcent", "TFormFilterRyusen",   "TFormFilterUni",       "TFormFilterReduction",
    "TFormKomaDiv",      "TFormCustomLayer",     "TFormHomo",            "TFormSnapName",
    "TFormLast"};

// A window of a later part of the program: it exists under its class name and is never shown.
class TFormPending : public TForm {
public:
    explicit TFormPending(const std::string& className) : TForm(className) { SetVisible(false); }
};

}  // namespace

const char* const* StartFormNames(int* count) {
    if (count) *count = int(sizeof kFormNames / sizeof kFormNames[0]);
    return kFormNames;
}

TFormLast::TFormLast() : TForm("TFormLast") {
    SetCaption("FormLast");
    SetClientSize(262, 126);
    SetVisible(false);
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TFormLast::FormCreate(TObject*) {
    TMainForm* main = MainForm();
    if (!main) return;
    CDisplayList displays;
    displays.Refresh();
    const int32_t cx = main->Left() + main->Width() / 2;
    const int32_t cy = main->Top() + main->Height() / 2;
    if (!displays.ContainsPoint(cx, cy)) {
        if (ShowMessageBox(nullptr, GetMessageText(7), kMessageIconInformation, kMessageButtonsYesNo) ==
            kMessageAnswerYes) {
            main->SetWindowState(TWindowState::Normal);
            main->SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            main->ChooseMenuItem("WindowInitItem");
        }
    }
    bool saveLanguage = false;
    if (main->config.GetBool("MainWindow", "SaveLanguage", saveLanguage) && saveLanguage) {
        if (TMenuItem* item = main->Item("HelpSaveLangItem")) item->SetChecked(true);
        // Only the Japanese interface is part of the program yet; "English" is kept for the next save.
        std::string language;
        if (main->config.GetStr("MainWindow", "Language", language) && language == "English") {
            main->Item("HelpEnglishItem")->SetChecked(true);
            main->Item("HelpJapaneseItem")->SetChecked(false);
        }
    }
    main->StartTimers();
}

TMainForm* CreateStartForms() {
    TApplication& app = Application();
    TMainForm* main = app.CreateForm<TMainForm>();
    int count = 0;
    const char* const* names = StartFormNames(&count);
    for (int i = 1; i < count; ++i) {
        const std::string name = names[i];
        if (name == "TFormProgress") app.CreateForm<TFormProgress>();
        else if (name == "TFormObjectText") app.CreateForm<TFormObjectText>();
        else if (name == "TFormObjectImg") app.CreateForm<TFormObjectImg>();
        else if (name == "TFormEnv") app.CreateForm<TFormEnv>();
        else if (name == "TFormTab") app.CreateForm<TFormTab>();
        else if (name == "TFormSelectExtend") app.CreateForm<TFormSelectExtend>();
        else if (name == "TFormSelectBorder") app.CreateForm<TFormSelectBorder>();
        else if (name == "TFormLast") app.CreateForm<TFormLast>();
        else app.CreateForm<TFormPending>(name);
    }
    return main;
}

}  // namespace tavu
