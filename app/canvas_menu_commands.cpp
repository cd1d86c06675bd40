// The editing commands' host: it gives the menu commands the active document window, the settings
// and the main window's new document windows.
#include <memory>
#include <utility>
#include <vector>

#include "app/main_form.h"
#include "commands/command_host.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "panels/layers/layer_panels.h"

namespace tavu {

using namespace platform;

namespace {

// Answers the editing commands' requests by looking up the main form's active document window at
// each call, so nothing is cached when the user switches windows. The calls that create a document
// all go through Make, which fills a fresh document first and hands it to a window only if that
// succeeded. The main form makes and registers the host in AttachCanvasCommands.
class TMainCommandHost : public CCommandHost {
public:
    explicit TMainCommandHost(TMainForm* main) : main_(main) {}
    ~TMainCommandHost() override {
        // Clears the registration only while it still points here, so destroying an old host
        // cannot unregister its replacement.
        if (GetCommandHost() == this) SetCommandHost(nullptr);
    }

    CMangaSystem* GetSettings() override { return &main_->system; }
    CMangaEvent* GetActiveController() override {
        // With no document window open this gives null, so callers must check. The controller is a
        // member of the window and must not be kept after it closes.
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
    void RefreshPanels(uint32_t panels) override { RefreshLayerPanels(panels); }
    bool HasMissingFonts(CMangaEngine* document) override {
        return main_->DocumentLacksFonts(document);
    }
    int64_t NewWindowBytes() override { return main_->DocumentWindowBytes(); }
    bool NewDocumentFromTiles32(CImageTile32&& grid, int32_t dpi) override {
        // The lambda moves the caller's grid, which works because Make calls it just once, before
        // returning. The empty name leaves the layer's own name alone.
        return Make(dpi, "", [&](CMangaEngine& d) { return d.NewFromTiles32(std::move(grid)); });
    }
    bool NewDocumentFromTiles8(CImageTile8&& grid, int32_t dpi) override {
        return Make(dpi, "", [&](CMangaEngine& d) { return d.NewFromTiles8(std::move(grid)); });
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
    // The document is made before its window, so that running out of memory leaves no window.
    template <class Fill>
    bool Make(int32_t dpi, const std::string& name, Fill fill) {
        std::unique_ptr<CMangaEngine> document = main_->MakeDocument();
        // On failure the unique_ptr frees the half-made document and no window appears.
        if (!fill(*document)) return false;
        document->SetDpi(dpi);
        // The picture's layer is named after where it came from; the document stays untitled.
        if (CMangaLayer* layer = document->GetActiveLayer(); layer && !name.empty()) layer->prop.name = name;
        // Ownership of the document passes to the main form here, so the local pointer is empty
        // afterwards.
        main_->ShowNewDocument(std::move(document), "Untitled", [this](TMDIChild* child) {
            main_->PrepareDocumentWindow(child);
            main_->ResizeCanvasWindows();
        });
        return true;
    }

    TMainForm* main_;
};

}  // namespace

void TMainForm::AttachCanvasCommands() {
    // On a repeated call the assignment destroys the previous host, whose destructor clears its
    // registration; the new host must therefore be registered after this line.
    commandHost_ = std::make_unique<TMainCommandHost>(this);
    SetCommandHost(commandHost_.get());
}

}  // namespace tavu
