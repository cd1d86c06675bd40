// What the main window and the windows around it hold as the program has started, taken once by
// the tests' shell fixture and put back after every test, so that no test meets what another left
// behind in the same process: the settings record, the snap guides, where new document windows go,
// the names and recent lists the user keeps, the chosen tool and colours, the language, which
// windows are shown and where, the texts the windows compose as they are used (a dialog's caption
// naming its command, a status line), the script manager's folder, and no key held.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document_window/mdi_child.h"
#include "image/runtime_info.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_form.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/test_driver.h"
#include "script/script_windows.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"

namespace tavu {

struct TShellStartState {
    // The main window's records.
    CMangaSystem system;
    CMangaAlign align;
    int32_t childLeft = 0, childTop = 0, childWidth = 0, childHeight = 0;
    std::string layerNames[14];
    std::string brushSetLabels[6];
    CMRU mruFiles, mruScripts, mruFolders;
    std::string CurrentScriptPath;
    std::string scriptRoot;
    // The tool and colours in use.
    int32_t tool = 0;
    uint32_t foreColor = 0, backColor = 0;
    // Every window but the document windows: shown or hidden, and where; the tool windows' flags
    // of what the Tab key brings back.
    struct TWindow {
        platform::TForm* form = nullptr;
        bool visible = false;
        int left = 0, top = 0, width = 0, height = 0;
    };
    std::vector<TWindow> windows;
    bool toolWindowsShown = true;
    std::vector<bool> toolWindowFlags;
    // The captions of the windows, their labels and menu items, and their status lines, by the
    // window's serial number and the path of component names ("MainMenu/FileItem", "StatusBar#1").
    std::map<std::pair<uint64_t, std::string>, std::string> texts;

    static TShellStartState Of(const TMainForm& main) {
        TShellStartState s;
        CopyRecords(s, main);
        if (TFormScriptManage* manager = FormScriptManage()) s.scriptRoot = manager->rootFolder;
        if (FormToolbar) s.tool = FormToolbar->CurrentToolIndex();
        s.foreColor = main.paintState->GetForeColor();
        s.backColor = main.paintState->GetBackColor();
        for (platform::TForm* form : platform::LiveForms()) {
            if (dynamic_cast<TMDIChild*>(form)) continue;
            s.windows.push_back(
                {form, form->Visible(), form->Left(), form->Top(), form->Width(), form->Height()});
            VisitTexts(form, [&s, form](const std::string& path, const std::string& text, const TSetText&) {
                s.texts[{form->Serial(), path}] = text;
            });
        }
        s.toolWindowsShown = main.toolWindowsShown;
        for (const TToolWindowEntry& w : main.toolHooks.windows)
            s.toolWindowFlags.push_back(w.visibleFlag && *w.visibleFlag);
        return s;
    }

    // After every document window has closed.
    void Restore(TMainForm& main) const {
        if (GetRuntimeInfo().language != 0) main.SelectJapanese();
        // The tool first: choosing it sets the selection-pen fields of the settings record.
        if (FormToolbar) FormToolbar->SelectTool(tool, true);
        CopyRecords(main, *this);
        main.SyncDocumentWindowHost();
        if (TFormScriptManage* manager = FormScriptManage()) manager->rootFolder = scriptRoot;
        main.paintState->foreColor = foreColor;
        main.paintState->backColor = backColor;
        main.ApplyEventFlags(kEventForeColor | kEventSnapPanel);
        main.UpdateSnapList();
        RestoreWindows(main);
        platform::test::ReleaseHeldKeys();
    }

private:
    // The main window's records, kept here under the same names, copied one way or the other.
    template <class To, class From>
    static void CopyRecords(To& to, const From& from) {
        to.system = from.system;
        to.align = from.align;
        to.childLeft = from.childLeft;
        to.childTop = from.childTop;
        to.childWidth = from.childWidth;
        to.childHeight = from.childHeight;
        std::copy(std::begin(from.layerNames), std::end(from.layerNames), to.layerNames);
        std::copy(std::begin(from.brushSetLabels), std::end(from.brushSetLabels), to.brushSetLabels);
        to.mruFiles = from.mruFiles;
        to.mruScripts = from.mruScripts;
        to.mruFolders = from.mruFolders;
        to.CurrentScriptPath = from.CurrentScriptPath;
    }

    // Each text of the form: its caption, the captions of its named labels and menu items, and its
    // status bars' simple text (#) and panels (#n), each with the function that sets it.
    using TSetText = std::function<void(const std::string&)>;
    template <class Visit>
    static void VisitTexts(platform::TComponent* c, const Visit& visit,
                           const std::string& path = std::string()) {
        if (auto* form = dynamic_cast<platform::TForm*>(c); form && path.empty())
            visit(".", form->Caption(), TSetText([form](const std::string& t) { form->SetCaption(t); }));
        for (int i = 0; i < c->ComponentCount(); ++i) {
            platform::TComponent* child = c->Components(i);
            if (child->Name().empty()) continue;
            const std::string name = path + "/" + child->Name();
            if (auto* item = dynamic_cast<platform::TMenuItem*>(child))
                visit(name, item->Caption(), TSetText([item](const std::string& t) { item->SetCaption(t); }));
            if (auto* label = dynamic_cast<platform::TLabel*>(child))
                visit(name, label->Caption(),
                      TSetText([label](const std::string& t) { label->SetCaption(t); }));
            if (auto* bar = dynamic_cast<platform::TStatusBar*>(child)) {
                visit(name + "#", bar->SimpleText(),
                      TSetText([bar](const std::string& t) { bar->SetSimpleText(t); }));
                for (int j = 0; j < bar->PanelCount(); ++j)
                    visit(name + "#" + std::to_string(j), bar->PanelText(j),
                          TSetText([bar, j](const std::string& t) { bar->SetPanelText(j, t); }));
            }
            VisitTexts(child, visit, name);
        }
    }
    void RestoreTexts(platform::TForm* form) const {
        VisitTexts(form, [this, form](const std::string& path, const std::string& now, const TSetText& set) {
            const auto kept = texts.find({form->Serial(), path});
            if (kept != texts.end() && kept->second != now) set(kept->second);
        });
    }

    void RestoreWindows(TMainForm& main) const {
        const std::vector<platform::TForm*> live = platform::LiveForms();
        for (platform::TForm* form : live) {
            if (dynamic_cast<TMDIChild*>(form)) continue;
            const auto kept = std::find_if(windows.begin(), windows.end(),
                                           [form](const TWindow& w) { return w.form == form; });
            // A window made since the start (a dialog made at its first use) was hidden then.
            if (kept == windows.end()) {
                if (form->Visible()) form->Hide();
                continue;
            }
            if (!kept->visible && form->Visible()) form->Hide();
            if (form->Left() != kept->left || form->Top() != kept->top || form->Width() != kept->width ||
                form->Height() != kept->height)
                form->SetBounds(kept->left, kept->top, kept->width, kept->height);
            if (kept->visible && !form->Visible()) form->Show();
            RestoreTexts(form);
        }
        main.toolWindowsShown = toolWindowsShown;
        for (size_t i = 0; i < toolWindowFlags.size(); ++i)
            if (bool* flag = main.toolHooks.windows[i].visibleFlag) *flag = toolWindowFlags[i];
    }
};

}  // namespace tavu
