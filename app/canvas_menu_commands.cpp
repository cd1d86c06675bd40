// The editing commands' host, which gives them the active document window, and the Filter and View
// items that run canvas commands, with the rule that enables them when their menu opens.
#include <memory>
#include <vector>

#include "app/main_form.h"
#include "commands/canvas_commands.h"
#include "commands/clipboard_document.h"
#include "commands/clipboard_transfer.h"
#include "commands/command_host.h"
#include "commands/output_commands.h"
#include "commands/rotation_commands.h"
#include "commands/select_menu_commands.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "app/progress_window.h"
#include "platform/forms_menus.h"
#include "support/message_box.h"
#include "support/message_catalogue.h"

namespace tavu {

using namespace platform;

namespace {

class TMainCommandHost : public CCommandHost {
public:
    explicit TMainCommandHost(TMainForm* main) : main_(main) {}
    ~TMainCommandHost() override {
        if (GetCommandHost() == this) SetCommandHost(nullptr);
    }

    CMangaSystem* GetSettings() override { return &main_->system; }
    CMangaEvent* GetActiveController() override {
        TMDIChild* child = main_->GetActiveChild();
        return child ? &child->event : nullptr;
    }
    TForm* GetActiveWindow() override { return main_->GetActiveChild(); }
    void LayoutDocumentWindow() override {
        if (TMDIChild* child = main_->GetActiveChild()) {
            child->view.RefreshViewCaches(true, 0, -1);
            child->FormResize(nullptr);
        }
    }
    void RedrawCanvas() override {
        if (TMDIChild* child = main_->GetActiveChild()) child->RedrawCanvas();
    }
    // The layer, object and navigator windows follow the document once they are part of the program.
    void RefreshPanels(uint32_t) override {}
    bool HasMissingFonts(CMangaEngine* document) override {
        return main_->DocumentLacksFonts(document);
    }
    bool NewDocumentFromTiles32(const CImageTile32& grid, int32_t dpi) override {
        return Make(dpi, "", [&](CMangaEngine& d) { return d.NewFromTiles32(grid); });
    }
    bool NewDocumentFromTiles8(const CImageTile8& grid, int32_t dpi) override {
        return Make(dpi, "", [&](CMangaEngine& d) { return d.NewFromTiles8(grid); });
    }
    bool NewDocumentFromImage32(const CImage32& image, int32_t dpi, const std::string& name) override {
        return Make(dpi, name, [&](CMangaEngine& d) { return d.NewFromImage32(image); });
    }
    bool NewDocumentFromImage8(const CImage8& image, int32_t dpi, const std::string& name) override {
        return Make(dpi, name, [&](CMangaEngine& d) { return d.NewFromImage8(image); });
    }
    bool NewDocumentFromImage1(const CImage1& image, int32_t dpi, const std::string& name) override {
        return Make(dpi, name, [&](CMangaEngine& d) { return d.NewFromImage1(image); });
    }

private:
    template <class Fill>
    bool Make(int32_t dpi, const std::string& name, Fill fill) {
        TMDIChild* child = main_->CreateChild("Untitled");
        if (!child || !child->document || !fill(*child->document)) {
            if (child) child->Close();
            return false;
        }
        child->document->SetDpi(dpi);
        // The picture's layer is named after where it came from; the document stays untitled.
        if (CMangaLayer* layer = child->document->GetActiveLayer(); layer && !name.empty()) layer->prop.name = name;
        child->undo.Clear();
        child->view.RefreshViewCaches(true, 0, -1);
        main_->PrepareDocumentWindow(child);
        main_->ResizeCanvasWindows();
        return true;
    }

    TMainForm* main_;
};

}  // namespace

void TMainForm::AttachCanvasCommands() {
    commandHost_ = std::make_unique<TMainCommandHost>(this);
    SetCommandHost(commandHost_.get());

    // Each runs one command of the active document window, then refreshes the window.
    auto command = [this](const char* name, void (*run)()) {
        Bind(name, [this, run] {
            run();
            RefreshAfterCommand();
        });
    };
    // Filter
    Bind("FilterDrawCloudItem", [this] {
        CmdDrawPattern(0);
        RefreshAfterCommand();
    });
    Bind("FilterDrawSandItem", [this] {
        CmdDrawPattern(1);
        RefreshAfterCommand();
    });
    // View
    command("ViewGridSetItem", CmdGridSettings);
}

void TMainForm::EnableCanvasCommands(const std::string& menu) {
    TMDIChild* child = GetActiveChild();
    const bool ready = child && child->document && !IsProgressVisible() && !IsTransforming();
    CMangaLayer* layer = ready ? GetActiveLayer() : nullptr;
    if (menu == "FilterItem") {
        const bool drawable = layer && !layer->prop.locked &&
                              (layer->kind == CMangaLayer::kKind32 || layer->kind == CMangaLayer::kKind8);
        Item("FilterDrawCloudItem")->SetEnabled(drawable);
        Item("FilterDrawSandItem")->SetEnabled(drawable);
    }
}

}  // namespace tavu
