// The canvas, transform and clipboard commands as the main window reaches them: the command host
// that gives them the active document window, the menu items that run them and the rules that
// enable those items when their menu opens.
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

constexpr uint8_t kMessageLayerLocked = 140;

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
        if (!document) return false;
        std::vector<std::string> faces;
        document->CollectTextFonts(&faces);
        for (const std::string& face : faces) {
            int32_t index = 0;
            if (!main_->fontList.FindFace(face, index)) return true;
        }
        return false;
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
        if (!name.empty()) child->document->name = name;
        child->undo.Clear();
        child->view.RefreshViewCaches(true, 0, -1);
        main_->PrepareDocumentWindow(child);
        main_->ResizeCanvasWindows();
        return true;
    }

    TMainForm* main_;
};

bool IsVectorLayer(const CMangaLayer* layer) {
    return layer && layer->kind == CMangaLayer::kKindVector;
}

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
    // File
    command("FileNewClipItem", CmdNewFromClipboard);
    command("FileRasterNewItem", CmdRasterToNewImage);
    command("FileRasterCopyItem", CmdRasterToClipboard);
    command("FilePrintItem", CmdPrint);
    command("FileCaptureDeviceItem", CmdCaptureFromDevice);
    // Edit
    command("EditSelectCutItem", CmdTrimming);
    command("EditResampleItem", CmdChangeResolution);
    command("EditResizeItem", CmdResizeCanvas);
    command("EditLayerCombineItem", CmdCombineLayers);
    command("EditDraftDeleteItem", CmdDeleteDraftLayers);
    const std::pair<const char*, int32_t> rotations[] = {{"EditRotateRightItem", 0},
                                                         {"EditRotateLeftItem", 1},
                                                         {"EditRotateMirrorItem", 2},
                                                         {"EditRotateUpsideItem", 3},
                                                         {"EditRotate180Item", 4}};
    for (const auto& [name, code] : rotations) {
        const int32_t c = code;
        Bind(name, [this, c] {
            CmdRotateCanvas(c);
            RefreshAfterCommand();
        });
    }
    Bind("EditCutItem", [this] {
        TMDIChild* child = GetActiveChild();
        if (!child) return;
        CMangaLayer* layer = GetActiveLayer();
        if (layer && layer->prop.locked) {
            ShowMessageBox(this, GetMessageText(kMessageLayerLocked), kMessageIconWarning, kMessageButtonsOk);
            return;
        }
        if (!IsVectorLayer(layer)) ApplyEventFlags(child->event.CmdCut(child));
        RefreshAfterCommand();
    });
    Bind("EditCopyItem", [this] {
        TMDIChild* child = GetActiveChild();
        if (!child) return;
        if (!IsVectorLayer(GetActiveLayer())) {
            ClearClipboard();
            if (child->document) child->document->ClearCutMarks();
            child->event.CmdCopy(child);
        }
        RefreshAfterCommand();
    });
    Bind("EditCopyCombinedItem", [this] {
        TMDIChild* child = GetActiveChild();
        if (!child) return;
        ClearClipboard();
        if (child->document) child->document->ClearCutMarks();
        child->event.CmdCopyCombined(child);
        RefreshAfterCommand();
    });
    Bind("EditPasteItem", [this] {
        TMDIChild* child = GetActiveChild();
        if (!child) return;
        if (IsDibOnClipboard() || !IsVectorLayer(GetActiveLayer())) {
            ApplyEventFlags(child->event.CmdPaste(child) | 0x220);
        }
        RefreshAfterCommand();
    });
    // Select
    command("SelectExtendItem", CmdExtendSelection);
    command("SelectShrinkItem", CmdShrinkSelection);
    command("SelectGaussItem", CmdBlurSelection);
    command("SelectRectItem", CmdSelectionToRect);
    Bind("SelectBorderItem", [] { CmdDrawSelectionBorder(); });
    auto layerToSelection = [this](uint8_t add) {
        TMDIChild* child = GetActiveChild();
        if (!child) return;
        const int32_t index =
            child->document && child->document->GetLayerCount() > 0 ? child->document->GetActiveLayerIndex() : -1;
        CmdLayerToSelection(index, add);
        RefreshAfterCommand();
    };
    Bind("SelectConvertItem", [layerToSelection] { layerToSelection(0); });
    Bind("SelectConvertAddItem", [layerToSelection] { layerToSelection(1); });
    command("SelectSettingItem", CmdSelectionDisplaySettings);
}

void TMainForm::EnableCanvasCommands(const std::string& menu) {
    TMDIChild* child = GetActiveChild();
    const bool ready = child && child->document && !IsProgressVisible() && !IsTransforming();
    CMangaLayer* layer = ready ? GetActiveLayer() : nullptr;
    if (menu == "FileItem") {
        Item("FileNewClipItem")->SetEnabled(IsDibOnClipboard());
    } else if (menu == "EditItem") {
        if (!ready) return;
        // Objects are copied, cut and pasted by the object window; on a vector layer the items stay off.
        const bool raster = layer && !IsVectorLayer(layer);
        CMangaSelect* select = child->document->GetActiveSelect();
        const bool s = select && select->mask.HasTiles();
        Item("EditCopyItem")->SetEnabled(raster);
        Item("EditCopyCombinedItem")->SetEnabled(raster && s);
        Item("EditCutItem")->SetEnabled(raster && s && !layer->prop.locked);
        Item("EditPasteItem")->SetEnabled(raster && IsDibOnClipboard());
        Item("EditDraftDeleteItem")->SetEnabled(CanDeleteDraftLayers(child->document));
    }
}

}  // namespace tavu
