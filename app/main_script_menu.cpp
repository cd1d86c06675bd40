// The Script menu: choosing, confirming and running document scripts against the active document,
// the five recent scripts, the io permission and the progress switch, the script manager and the
// about box. The run itself is the script runner's (script/script_runner.h); the main window gives
// it the active window, new windows, the clock and the progress window.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/main_form.h"
#include "app/main_window_texts.h"
#include "app/progress_callback.h"
#include "app/progress_window.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "image/progress_display.h"
#include "image/time_ms.h"
#include "platform/forms_menus.h"
#include "platform/handler_guard.h"
#include "platform/services_file_dialog.h"
#include "script/script_host.h"
#include "script/script_runner.h"
#include "script/script_windows.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "support/path_text.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// A sleeping script wakes this often to keep the progress window answering.
constexpr uint32_t kSleepSlice = 50;

class CMainScriptHost : public CScriptHost {
public:
    CMainScriptHost(TMainForm* main, bool progress) : main_(main), progress_(progress) {}
    TMDIChild* ActiveWindow() override { return main_->GetActiveChild(); }
    TMDIChild* NewWindow(int32_t width, int32_t height, int32_t dpi, int32_t kind) override {
        return main_->NewDocumentWithStyle(width, height, dpi, kind, false, 0, -1);
    }
    int64_t NewWindowBytes() override { return main_->DocumentWindowBytes(); }
    uint32_t Milliseconds() override { return GetTimeMs(); }
    bool Sleep(uint32_t ms) override {
        const uint32_t start = GetTimeMs();
        while (GetTimeMs() - start < ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kSleepSlice, ms)));
            if (progress_ && !ReportProgress(tick_++)) return false;
        }
        return true;
    }
    bool ReportProgress(int32_t tick) override {
        TProgressCallback callback = GetProgressCallback();
        if (!callback) return true;
        TProgressInfo info;
        info.kind = 2;
        info.tick = tick;
        return callback(info);
    }

private:
    TMainForm* main_;
    bool progress_;
    int32_t tick_ = 0;
};

}  // namespace

void TMainForm::AttachScriptMenu() {
    Bind("ScriptExecuteItem", [this] { ScriptExecuteItemClick(this); });
    Bind("ScriptSelectItem", [this] { ScriptSelectItemClick(this); });
    for (int32_t i = 0; i < 5; ++i) {
        Bind("ScriptRecent" + std::to_string(i) + "Item", [this, i] {
            RunRecentScript(i);
            RefreshAfterCommand();
        });
    }
    Bind("ScriptIOItem", [this] { ScriptIOItemClick(this); });
    Bind("ScriptProgressItem", [this] { ScriptProgressItemClick(this); });
    Bind("ScriptAboutItem", [this] { ScriptAboutItemClick(this); });
    Bind("ScriptManageItem", [this] { ScriptManageItemClick(this); });
}

void TMainForm::ScriptItemClick(TObject*) {
    TMenuItem* execute = Item("ScriptExecuteItem");
    execute->SetEnabled(false);
    TFormScriptManage* manager = FormScriptManage();
    Item("ScriptManageItem")->SetEnabled(manager && !manager->Visible());
    Item("ScriptAboutItem")->SetEnabled(FormScriptAbout() != nullptr);
    if (!IsProgressVisible()) {
        if (!CurrentScriptPath.empty()) {
            execute->SetEnabled(true);
            execute->SetCaption(InLanguage(kScriptRunItem, GetPathFileName(CurrentScriptPath)));
        } else {
            execute->SetCaption(GetMessageText(91));
        }
    }
    Item("ScriptRecentItem")->SetEnabled(mruScripts.count > 0);
    for (int32_t i = 0; i < 5; ++i) {
        TMenuItem* item = Item("ScriptRecent" + std::to_string(i) + "Item");
        item->SetVisible(i < mruScripts.count);
        if (i < mruScripts.count) item->SetCaption("&" + std::to_string(i + 1) + "  " + mruScripts.GetItem(i));
    }
}

void TMainForm::ScriptExecuteItemClick(TObject*) {
    RunScript();
    RefreshAfterCommand();
}

void TMainForm::ScriptSelectItemClick(TObject*) {
    TFileDialog dialog;
    dialog.filter = InLanguage(kScriptFileFilter);
    if (dialog.Execute(this)) {
        CurrentScriptPath = dialog.fileName;
        ConfirmAndRunScript();
    }
    RefreshAfterCommand();
}

void TMainForm::ScriptIOItemClick(TObject*) {
    Item("ScriptIOItem")->SetChecked(!Item("ScriptIOItem")->Checked());
    RefreshAfterCommand();
}

void TMainForm::ScriptProgressItemClick(TObject*) {
    Item("ScriptProgressItem")->SetChecked(!Item("ScriptProgressItem")->Checked());
    RefreshAfterCommand();
}

void TMainForm::ScriptAboutItemClick(TObject*) {
    if (TForm* about = FormScriptAbout()) about->ShowModal();
    RefreshAfterCommand();
}

void TMainForm::ScriptManageItemClick(TObject*) {
    if (TForm* manager = FormScriptManage()) manager->Show();
    RefreshAfterCommand();
}

void TMainForm::ConfirmAndRunScript() {
    const std::string text = InLanguage(kScriptRunQuestion) + "\n\n" + GetPathFileName(CurrentScriptPath);
    if (ShowMessageBox(this, text, kMessageIconInformation, kMessageButtonsYesNo) == kMessageAnswerYes) RunScript();
}

bool TMainForm::RunRecentScript(int32_t i) {
    if (i < 0 || i >= mruScripts.count) return false;
    CurrentScriptPath = mruScripts.GetItem(i);
    ConfirmAndRunScript();
    return true;
}

void TMainForm::RunScript() {
    // The run state exists once: the manager's Run or a menu item used while the progress window
    // of a run lets messages through must not start another run under it.
    if (IsScriptRunning() || CurrentScriptPath.empty()) return;
    if (!PathExists(CurrentScriptPath)) {
        ShowMessageBox(this, GetMessageText(90) + "\n\n" + CurrentScriptPath, kMessageIconWarning, kMessageButtonsOk);
        return;
    }
    mruScripts.AddItem(CurrentScriptPath);
    TScriptRunOptions options;
    options.allowFiles = Item("ScriptIOItem")->Checked();
    options.showProgress = Item("ScriptProgressItem")->Checked();
    CMainScriptHost host(this, options.showProgress);
    TScriptRunResult result;
    {
        CWaitCursorScope wait;
        if (options.showProgress) tavu::ProgressBegin(true);
        result = RunDocumentScript(CurrentScriptPath, options, host);
        if (options.showProgress) tavu::ProgressEnd();
        if (TMDIChild* child = GetActiveChild()) {
            CMangaEngine* document = child->document;
            if (document) document->SetActiveLayer(document->GetActiveLayerIndex());
            child->FormResize(nullptr);
            child->RedrawCanvas();
        }
        ApplyEventFlags(kEventLayerList | kEventObjectList | kEventNaviLayout);
    }
    if (result.noMemory) {
        // As any command that runs out of memory: what the run recorded is taken back, the windows
        // it made go, and the user is told, with what was refused when a function weighed it.
        if (result.memoryRefusal.empty()) HandlerFailed(THandlerFailure::kNoMemory, nullptr);
        else HandlerFailed(THandlerFailure::kError, result.memoryRefusal.c_str());
        return;
    }
    const std::string report = ScriptErrorReport(result, CurrentScriptPath);
    if (!report.empty()) ShowMessageBox(this, report, kMessageIconWarning, kMessageButtonsOk);
}

}  // namespace tavu
