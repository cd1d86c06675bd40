#include "app/form_sleep_psd.h"

#include <algorithm>

#include "app/form_sleep_psd_texts.h"
#include "document/manga_engine.h"
#include "formats/images/form_psd_option.h"
#include "formats/images/picture_failure.h"
#include "formats/images/psd_messages.h"
#include "formats/native/document_save.h"
#include "formats/native/psd_document.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "image/progress.h"
#include "image/progress_display.h"
#include "platform/forms_button.h"
#include "platform/forms_list_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_types.h"
#include "platform/services_drop_files.h"
#include "support/file_services.h"
#include "support/path_text.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/folder_chooser.h"
#include "widgets/message_box.h"

namespace tavu {

using namespace platform;

namespace {

std::string Text(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// A reason of several paragraphs as lines under the document's entry of the failure list.
std::string IndentedReason(std::string why) {
    for (size_t at = why.find("\n\n"); at != std::string::npos; at = why.find("\n\n", at))
        why.replace(at, 2, "\n    ");
    return why;
}

}  // namespace

TFormSleepPSD::TFormSleepPSD() : TForm("TFormSleepPSD", TFormStyle::StayOnTop, TBorderStyle::Sizeable) {
    SetBorderIcons(biSystemMenu);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(244, 317);
    SetFont("Tahoma", 11);
    SetVisible(false);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSimpleText(Text(kFormSleepPsdDropHint));
    Panel = new TPanel(this, "Panel");
    Panel->SetAlign(TAlign::Bottom);
    Panel->SetHeight(40);
    ListBox = new TListBox(this, "ListBox");
    ListBox->SetAlign(TAlign::Client);
    ListBox->SetItemHeight(13);
    ButtonClear = new TButton(Panel, "ButtonClear");
    ButtonClear->SetBounds(8, 8, 85, 25);
    ButtonClear->SetEnabled(false);
    BitBtnExport = new TBitBtn(Panel, "BitBtnExport", TBitBtnKind::OK);
    BitBtnExport->SetBounds(96, 8, 85, 25);
    // The window is not a dialog: the button only runs its handler.
    BitBtnExport->SetModalResult(mrNone);
    BitBtnExport->SetEnabled(false);
    ApplyFormTexts(this, kFormSleepPsdTexts, kFormSleepPsdTextCount);
    ButtonClear->OnClick = [this](TObject* s) { ButtonClearClick(s); };
    BitBtnExport->OnClick = [this](TObject* s) { BitBtnExportClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    TEnglishWindow english;
    english.texts.assign(kFormSleepPsdEnglish, kFormSleepPsdEnglish + kFormSleepPsdEnglishCount);
    RegisterEnglishWindow("TFormSleepPSD", std::move(english));
}

TFormSleepPSD::~TFormSleepPSD() { DestroyComponents(); }

void TFormSleepPSD::FormCreate(TObject*) {
    // Files dropped anywhere on the window reach the list.
    SetAcceptFiles(true);
}

void TFormSleepPSD::Dispatch(TMessage& message) {
    if (message.Msg == WM_DROPFILES) WMDropFiles(message);
}

void TFormSleepPSD::WMDropFiles(TMessage& message) {
    const auto* drop = reinterpret_cast<const TDropFiles*>(message.WParam);
    // The export takes its files from the head of the list: nothing joins it while one runs.
    if (!drop || exporting_) return;
    TStrings& items = ListBox->Items();
    for (const std::string& path : DroppedFileNames(drop)) {
        const std::string ext = LowerExtension(path);
        if (ext != ".svk" && ext != ".svl") continue;
        if (items.IndexOf(path) < 0) items.Add(path);
    }
    const bool any = items.Count() > 0;
    ButtonClear->SetEnabled(any);
    BitBtnExport->SetEnabled(any);
}

void TFormSleepPSD::ButtonClearClick(TObject*) {
    if (exporting_) return;
    ListBox->Items().Clear();
    ButtonClear->SetEnabled(false);
    BitBtnExport->SetEnabled(false);
}

bool TFormSleepPSD::ExportOne(const std::string& path, const std::string& folder, const TPsdOptionChoices& choices,
                              std::vector<std::string>* written, std::string* reason) {
    std::unique_ptr<CMangaEngine> document = makeDocument ? makeDocument() : nullptr;
    if (!document) return false;
    const CFontList* fonts = fontList ? fontList() : nullptr;
    CPictureFailureScope failure;
    bool loaded;
    if (LowerExtension(path) == ".svk") {
        loaded = LoadSvk(document.get(), path, fonts, GetProgramProgress());
    } else {
        // The reader itself names a missing binary part.
        loaded = LoadSvl(document.get(), path, fonts, GetProgramProgress());
    }
    // A document that did not load would overwrite a good file with a part of itself.
    if (!loaded) {
        // A document refused for its size says so under the common text.
        const std::string why = IndentedReason(failure.Take());
        *reason = InLanguage(kSleepPsdNotLoaded) + (why.empty() ? std::string() : "\n    " + why);
        return false;
    }
    const std::string out = folder + ReplacePathExtension(GetPathFileName(path), ".psd");
    // Two listed documents of one name would overwrite each other's output.
    if (std::find(written->begin(), written->end(), out) != written->end()) {
        *reason = InLanguage(kSleepPsdSameName);
        return false;
    }
    EPsdError error = EPsdError::kNone;
    if (!ExportPsd(document.get(), out, choices, GetProgramProgress(), &error)) {
        // A file refused for the memory it needs says how much, under the common text.
        *reason = IndentedReason(PsdRefusalText(error));
        return false;
    }
    written->push_back(out);
    return true;
}

void TFormSleepPSD::BitBtnExportClick(TObject*) {
    TFormPSDOption* options = FormPSDOption();
    if (exporting_ || !options) return;
    std::string folder;
    TBrowseState state;
    BrowseForFolder(folder, state, this);
    if (folder.empty()) return;
    options->UpdateControls();
    if (options->ShowModal() != mrOk) return;
    // Read once: the dialog may be used again while the export lets messages through.
    const TPsdOptionChoices choices = options->Choices();
    BitBtnExport->SetEnabled(false);
    ButtonClear->SetEnabled(false);
    exporting_ = true;
    ProgressBegin(false);
    std::vector<std::string> written;
    std::string failures;
    TStrings& items = ListBox->Items();
    for (int n = items.Count(); n > 0 && items.Count() > 0; --n) {
        const std::string path = items.Strings(0);
        std::string reason;
        if (PathExists(path) && !ExportOne(path, folder, choices, &written, &reason))
            failures += path + (reason.empty() ? std::string() : "\n    " + reason) + "\n";
        items.Delete(0);
    }
    ProgressEnd();
    exporting_ = false;
    ButtonClear->SetEnabled(items.Count() > 0);
    if (!failures.empty())
        ShowMessageBox(this, InLanguage(kSleepPsdNotWritten) + "\n\n" + failures, kMessageIconWarning,
                       kMessageButtonsOk);
}

}  // namespace tavu
