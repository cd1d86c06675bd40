// The batch PSD export window: native documents dropped onto its list are written one after another
// as PSD files of the same name into a chosen folder, with the PSD options asked once, without
// opening them in document windows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/images/form_psd_option.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TButton;
class TListBox;
class TPanel;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CFontList;
class CMangaEngine;

class TFormSleepPSD : public platform::TForm {
public:
    TFormSleepPSD();
    ~TFormSleepPSD() override;

    platform::TStatusBar* StatusBar;
    platform::TPanel* Panel;
    platform::TListBox* ListBox;
    platform::TButton* ButtonClear;
    platform::TBitBtn* BitBtnExport;

    // A new empty document as the program makes them, and the fonts its text objects look for;
    // filled at start.
    std::function<std::unique_ptr<CMangaEngine>()> makeDocument;
    std::function<const CFontList*()> fontList;

    void FormCreate(platform::TObject* sender);
    void Dispatch(platform::TMessage& message) override;
    // ".svk" and ".svl" files join the list once each; everything else is passed over.
    void WMDropFiles(platform::TMessage& message);
    void ButtonClearClick(platform::TObject* sender);
    void BitBtnExportClick(platform::TObject* sender);

    bool IsExporting() const { return exporting_; }

private:
    // Writes one listed document into the folder; false with the reason when it was not written.
    bool ExportOne(const std::string& path, const std::string& folder, const TPsdOptionChoices& choices,
                   std::vector<std::string>* written, std::string* reason);

    bool exporting_ = false;
};

}  // namespace tavu
