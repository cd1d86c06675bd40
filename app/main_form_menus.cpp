// The main window's menus: the tree built from its table, the rule each top-level menu runs when
// it opens, and the handlers of the commands that are part of the program. An item whose command
// is not part of the program yet stays disabled, so its shortcut does nothing visible.
#include <cmath>

#include "app/main_form.h"
#include "app/main_menu_table.h"
#include "app/progress_window.h"
#include "panels/brushes/brush_panels.h"
#include "panels/layers/object_panel.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_palette.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_up_down.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/undo_redo.h"
#include "document_window/controller_calls.h"
#include "document_window/mdi_child.h"
#include "formats/native/document_save.h"
#include "image/progress_display.h"
#include "image/time_ms.h"
#include "platform/forms_menus.h"
#include "platform/shell_open.h"
#include "platform/forms_status_bar.h"
#include "support/message_box.h"
#include "settings/preferences_exchange.h"
#include "settings/tab_settings_exchange.h"
#include "shortcuts/form_env.h"
#include "support/key_down.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"
#include "support/textcode/sjis_utf8.h"
#include "support/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

constexpr uint32_t kKeyRepeatGuardMs = 150;

// The new-image dialog is not part of the program yet: File > New makes a page of this size.
constexpr int32_t kNewWidth = 1200;
constexpr int32_t kNewHeight = 1700;
constexpr int32_t kNewDpi = 600;

// The extensions a recent file can be opened from: the native formats now; the picture formats join
// them with their readers.
bool IsOpenableExtension(const std::string& ext) {
    return ext == ".svk" || ext == ".svl" || ext == ".svlbin";
}

}  // namespace

void TMainForm::BuildMenus() {
    TMenuItem* parents[3] = {MainMenu->Items(), nullptr, nullptr};
    for (const TMenuRow& row : MainMenuRows()) {
        TMenuItem* parent = parents[row.level];
        auto* item = new TMenuItem(parent, row.name, Utf8ToSjis(row.caption), row.shortcut);
        items_[row.name] = item;
        if (row.level < 2) parents[row.level + 1] = item;
    }
    Item("FileTabletMode0Item")->SetChecked(true);
    Item("ScriptProgressItem")->SetChecked(true);
    Item("HelpJapaneseItem")->SetChecked(true);
    Item("ScriptRecentItem")->SetEnabled(false);
    for (const char* name : {"WindowPerformItem", "WindowStrokeItem"}) {
        Item(name)->SetEnabled(false);
        Item(name)->SetVisible(false);
    }
    Item("ViewOldItem")->SetHint(Utf8ToSjis("ベクターレイヤーが綺麗に表示されます"));
    Item("ViewNewItem")->SetHint(Utf8ToSjis("ビットマップレイヤーが綺麗に表示されます"));
    Item("ViewRotEndItem")->SetCaption(Item("ViewRotEndItem")->Caption() + Utf8ToSjis("\t無変換"));
    Item("SelectConvertItem")->SetCaption(Item("SelectConvertItem")->Caption() + Utf8ToSjis("\tCtrl+レイヤー"));
    Item("SelectConvertAddItem")
        ->SetCaption(Item("SelectConvertAddItem")->Caption() + Utf8ToSjis("\tCtrl+Shift+レイヤー"));
}

TMenuItem* TMainForm::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void TMainForm::Bind(const std::string& name, std::function<void()> handler) {
    TMenuItem* item = Item(name);
    if (!item) return;
    built_.insert(name);
    item->OnClick = [handler](TObject*) { handler(); };
}

void TMainForm::DisableUnbuilt(TMenuItem* menu) {
    for (int i = 0; i < menu->Count(); ++i) {
        TMenuItem* item = menu->Items(i);
        if (item->IsSeparator()) continue;
        if (item->Count() > 0) {
            DisableUnbuilt(item);
            bool any = false;
            for (int j = 0; j < item->Count(); ++j) any = any || item->Items(j)->Enabled();
            if (!any) item->SetEnabled(false);
        } else if (!built_.count(item->Name())) {
            item->SetEnabled(false);
        }
    }
}

bool TMainForm::ChooseMenuItem(const std::string& name) {
    TMenuItem* item = Item(name);
    if (!item) return false;
    TMenuItem* top = item;
    while (top->Parent() && top->Parent() != MainMenu->Items()) top = top->Parent();
    if (top != item) top->Click();
    for (TMenuItem* p = item; p; p = p->Parent()) {
        if (!p->Enabled()) return false;
    }
    item->Click();
    return true;
}

bool TMainForm::IsTransforming() const {
    TMDIChild* child = GetActiveChild();
    return child && child->view.transformActive;
}

void TMainForm::RunOnActive(const std::function<void(TMDIChild&)>& action) {
    if (TMDIChild* child = GetActiveChild()) action(*child);
}

void TMainForm::AttachHandlers() {
    Item("FileItem")->OnClick = [this](TObject* s) { FileItemClick(s); };
    Item("EditItem")->OnClick = [this](TObject* s) { EditItemClick(s); };
    Item("SelectItem")->OnClick = [this](TObject* s) { SelectItemClick(s); };
    Item("FilterItem")->OnClick = [this](TObject* s) { FilterItemClick(s); };
    Item("ViewItem")->OnClick = [this](TObject* s) { ViewItemClick(s); };
    Item("WindowItem")->OnClick = [this](TObject* s) { WindowItemClick(s); };
    Item("SnapItem")->OnClick = [this](TObject*) { DisableUnbuilt(Item("SnapItem")); };
    Item("ScriptItem")->OnClick = [this](TObject*) { DisableUnbuilt(Item("ScriptItem")); };
    Item("HelpItem")->OnClick = [this](TObject*) { DisableUnbuilt(Item("HelpItem")); };

    // File
    Bind("FileNewItem", [this] {
        NewDocument(kNewWidth, kNewHeight, CMangaLayer::kKind32, kNewDpi);
        RefreshAfterCommand();
    });
    Bind("FileOpenItem", [this] {
        ShowOpenDialog(std::string());
        RefreshAfterCommand();
    });
    Bind("FileSaveItem", [this] {
        RunOnActive([](TMDIChild& c) {
            if (!c.document) return;
            const std::string name = c.document->GetName();
            if (name == "Untitled") c.SaveAs();
            else c.SaveToFile(name);
        });
        RefreshAfterCommand();
    });
    Bind("FileSaveAsItem", [this] {
        RunOnActive([](TMDIChild& c) { c.SaveAs(); });
        RefreshAfterCommand();
    });
    for (int i = 0; i < 16; ++i) {
        Bind("ReOpenItem" + std::to_string(i), [this, i] {
            if (i >= mruFiles.count) return;
            const std::string path = mruFiles.GetItem(i);
            if (IsOpenableExtension(LowerExtension(path))) {
                OpenDocument(path, true);
            } else {
                ShowMessageBox(this, GetMessageText(6), kMessageIconInformation, kMessageButtonsOk);
            }
            RefreshAfterCommand();
        });
    }
    for (int i = 0; i < 8; ++i) {
        Bind("ReOpenFolder" + std::to_string(i), [this, i] {
            if (i >= mruFolders.count) return;
            RefreshAfterCommand();
            ShowOpenDialog(mruFolders.GetItem(i));
        });
        Bind("ReSaveFolder" + std::to_string(i), [this, i] {
            TMDIChild* child = GetActiveChild();
            if (i >= mruFolders.count || !child) return;
            RefreshAfterCommand();
            child->SaveAsInFolder(mruFolders.GetItem(i));
        });
    }
    Bind("FileCloseItem", [this] { RunOnActive([](TMDIChild& c) { c.Close(); }); });
    Bind("FileQuitItem", [this] { Close(); });
    Bind("FileTabletInitItem", [this] {
        if (ReinitTablet() && tablet) {
            StatusBar->SetPanelText(0, GetMessageText(27) + " (#" + std::to_string(tablet->context) + ")");
        }
    });
    Bind("FileTabletMode0Item", [this] {
        tabletMode = 0;
        Item("FileTabletInitItem")->Click();
        RefreshAfterCommand();
    });
    Bind("FileTabletMode1Item", [this] {
        tabletMode = 1;
        Item("FileTabletInitItem")->Click();
        RefreshAfterCommand();
    });
    Bind("FileTabletMouseItem", [this] {
        TMenuItem* item = Item("FileTabletMouseItem");
        item->SetChecked(!item->Checked());
        if (paintState) paintState->TabletMouse = item->Checked();
        RefreshAfterCommand();
    });
    Bind("FileEnvItem", [this] {
        ShowPreferences();
        RefreshAfterCommand();
    });

    // Edit
    Bind("EditUndoItem", [this] { EditUndoItemClick(this); });
    Bind("EditRedoItem", [this] { EditRedoItemClick(this); });
    Bind("EditFillItem", [this] {
        FillSelection();
        RefreshAfterCommand();
    });
    Bind("EditClearItem", [this] {
        ClearSelection();
        RefreshAfterCommand();
    });

    // Select
    Bind("SelectAllItem", [this] { SelectAllItemClick(this); });
    Bind("SelectClearItem", [this] { SelectClearItemClick(this); });
    Bind("SelectInverseItem", [this] { SelectInverseItemClick(this); });
    Bind("SelectAntsItem", [this] {
        const int32_t m = system.selectDisplayMode;
        system.selectDisplayMode = m == 1 ? 2 : m == 2 ? 3 : 2;
        RefreshAfterCommand();
    });
    Bind("SelectColorItem", [this] {
        const int32_t m = system.selectDisplayMode;
        system.selectDisplayMode = m == 1 ? 3 : 1;
        RefreshAfterCommand();
    });

    // View
    Bind("ViewZoomInItem", [this] { RunOnActive([](TMDIChild& c) { c.ZoomIn(true); }); });
    Bind("ViewZoomOutItem", [this] { RunOnActive([](TMDIChild& c) { c.ZoomOut(true); }); });
    Bind("ViewFitWindowItem", [this] {
        RunOnActive([](TMDIChild& c) { c.FitToWindow(); });
        RefreshAfterCommand();
    });
    const std::pair<const char*, double> zooms[] = {{"ViewZoom100Item", 1.0},  {"ViewZoom12Item", 0.125},
                                                    {"ViewZoom25Item", 0.25},  {"ViewZoom33Item", 1.0 / 3.0},
                                                    {"ViewZoom50Item", 0.5},   {"ViewZoom66Item", 2.0 / 3.0},
                                                    {"ViewZoom100bItem", 1.0}, {"ViewZoom150Item", 1.5},
                                                    {"ViewZoom200Item", 2.0},  {"ViewZoom300Item", 3.0}};
    for (const auto& [name, zoom] : zooms) {
        const double z = zoom;
        Bind(name, [this, z] { ZoomTo(z); });
    }
    Bind("ViewMirrorItem", [this] {
        RunOnActive([](TMDIChild& c) {
            c.view.FlipHorizontal(&c);
            c.UpdateCaptionAndStatus();
        });
        RefreshAfterCommand();
    });
    Bind("ViewRotEndItem", [this] {
        RunOnActive([](TMDIChild& c) { c.view.SetRotation(&c, 0, 1, true); });
        RefreshAfterCommand();
    });
    Bind("ViewAllEndItem", [this] {
        RunOnActive([](TMDIChild& c) {
            c.view.ResetRotation(&c);
            c.UpdateCaptionAndStatus();
        });
        RefreshAfterCommand();
    });
    Bind("ViewOldItem", [this] { SetBitmapPriority(false); });
    Bind("ViewNewItem", [this] { SetBitmapPriority(true); });
    auto toggle = [this](const char* name, uint8_t CMangaSystem::*member) {
        Bind(name, [this, member] {
            system.*member = system.*member ? 0 : 1;
            RunOnActive([](TMDIChild& c) {
                c.view.RefreshViewCaches(true, 0, -1);
                c.FormResize(nullptr);
            });
            RefreshAfterCommand();
        });
    };
    toggle("ViewZoomFitItem", &CMangaSystem::fitZoom);
    toggle("ViewRulerItem", &CMangaSystem::rulerShow);
    toggle("ViewGridItem", &CMangaSystem::gridShow);
    toggle("ViewPixelGridItem", &CMangaSystem::gridZoomEnabled);
    toggle("ViewAAItem", &CMangaSystem::rotAA);
    toggle("ViewBrushsizeItem", &CMangaSystem::brushSizeShow);
    toggle("ViewCheckerItem", &CMangaSystem::checkerBG);
    toggle("ViewEmphasisItem", &CMangaSystem::activeEmphasis);
    toggle("ViewLayerPreviewItem", &CMangaSystem::layerPreview);

    // Window
    Bind("WindowTabSettingItem", [this] {
        if (auto* form = dynamic_cast<TFormTab*>(FindFormByClass("TFormTab"))) RunTabSettings(*form, tabHide);
        RefreshAfterCommand();
    });
    Bind("WindowInitItem", [this] {
        if (ShowMessageBox(this, GetMessageText(15), kMessageIconInformation, kMessageButtonsOkCancel) ==
            kMessageAnswerOk) {
            ResetChildPlacement();
            ResetBrushPanelPositions();
            ResetObjectPanelPosition();
        }
        RefreshAfterCommand();
    });
    Bind("WindowCanvasFixItem", [this] {
        RunOnActive([this](TMDIChild& c) {
            if (c.WindowState() != TWindowState::Normal) return;
            childLeft = c.Left();
            childTop = c.Top();
            childWidth = c.Width();
            childHeight = c.Height();
        });
        RefreshAfterCommand();
    });
    for (int i = 0; i < 5; ++i) {
        Bind("MDIChildItem" + std::to_string(i), [this, i] {
            if (i < MDIChildCount()) {
                TForm* child = MDIChildren(i);
                child->Show();
                child->BringToFront();
            }
        });
    }

    // Help
    Bind("HelpVersionItem", [this] {
        if (TForm* about = FindFormByClass("TAboutBox")) about->ShowModal();
        RefreshAfterCommand();
    });
    Bind("HelpFolderItem", [this] { ShellOpen(settingsFolder); });
    Bind("HelpSaveLangItem", [this] {
        TMenuItem* item = Item("HelpSaveLangItem");
        item->SetChecked(!item->Checked());
    });

    AttachCanvasCommands();
}

// --- opening rules

void TMainForm::FileItemClick(TObject*) {
    for (const char* name : {"FileSaveItem", "FileSaveAsItem", "FileSaveAsFolderItem", "FileCloseItem",
                             "FileRasterNewItem", "FileRasterCopyItem", "FilePrintItem"}) {
        Item(name)->SetEnabled(false);
    }
    Item("FileTabletMode0Item")->SetChecked(tabletMode == 0);
    Item("FileTabletMode1Item")->SetChecked(tabletMode == 1);
    if (!IsProgressVisible() && GetActiveChild()) {
        const bool usable = !IsTransforming();
        for (const char* name : {"FileSaveAsItem", "FileSaveAsFolderItem", "FileRasterNewItem",
                                 "FileRasterCopyItem", "FilePrintItem", "FileCloseItem"}) {
            Item(name)->SetEnabled(usable);
        }
        bool savable = usable;
        if (TMDIChild* child = GetActiveChild(); child->document && child->document->GetName() != "Untitled") {
            savable = savable && IsWritableExtension(LowerExtension(child->document->GetName()));
        }
        Item("FileSaveItem")->SetEnabled(savable);
    }
    Item("FileRecentFileItem")->SetEnabled(mruFiles.count > 0);
    static const char* const kLate[] = {"&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ", "&y  "};
    for (int i = 0; i < 16; ++i) {
        TMenuItem* item = Item("ReOpenItem" + std::to_string(i));
        item->SetVisible(false);
        if (i < mruFiles.count) {
            const std::string prefix = i < 9 ? "&" + std::to_string(i + 1) + "  " : kLate[i - 9];
            item->SetCaption(prefix + mruFiles.GetItem(i));
            item->SetVisible(true);
        }
    }
    Item("FileRecentFolderItem")->SetEnabled(mruFolders.count > 0);
    if (Item("FileSaveAsFolderItem")->Enabled()) Item("FileSaveAsFolderItem")->SetEnabled(mruFolders.count > 0);
    for (int i = 0; i < 8; ++i) {
        TMenuItem* open = Item("ReOpenFolder" + std::to_string(i));
        TMenuItem* save = Item("ReSaveFolder" + std::to_string(i));
        open->SetVisible(false);
        save->SetVisible(false);
        if (i < mruFolders.count) {
            const std::string caption = "&" + std::to_string(i + 1) + "  " + mruFolders.GetItem(i);
            open->SetCaption(caption);
            save->SetCaption(caption);
            open->SetVisible(true);
            save->SetVisible(true);
        }
    }
    EnableCanvasCommands("FileItem");
    DisableUnbuilt(Item("FileItem"));
    if (tablet && !tablet->open) Item("FileTabletItem")->SetEnabled(false);
}

void TMainForm::EditItemClick(TObject*) {
    TMenuItem* edit = Item("EditItem");
    for (int i = 0; i < edit->Count(); ++i) edit->Items(i)->SetEnabled(false);
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || IsProgressVisible() || IsTransforming()) return;
    CMangaLayer* layer = GetActiveLayer();
    const bool unlocked = layer && !layer->prop.locked;
    CMangaSelect* select = child->document->GetActiveSelect();
    const bool hasSelection = select && select->mask.HasTiles();
    Item("EditUndoItem")->SetEnabled(child->CanUndo());
    Item("EditRedoItem")->SetEnabled(child->CanRedo());
    Item("EditSelectCutItem")->SetEnabled(hasSelection);
    if (layer && layer->kind != CMangaLayer::kKindVector) {
        Item("EditFillItem")->SetEnabled(unlocked);
        Item("EditClearItem")->SetEnabled(unlocked);
    }
    Item("EditLayerCombineItem")->SetEnabled(child->document->GetLayerCount() > 1);
    Item("EditResizeItem")->SetEnabled(true);
    Item("EditResampleItem")->SetEnabled(true);
    Item("EditRotateItem")->SetEnabled(true);
    EnableCanvasCommands("EditItem");
    DisableUnbuilt(edit);
}

void TMainForm::SelectItemClick(TObject*) {
    for (const char* name : {"SelectAllItem", "SelectClearItem", "SelectInverseItem", "SelectExtendItem",
                             "SelectShrinkItem", "SelectGaussItem", "SelectRectItem", "SelectConvertItem",
                             "SelectConvertAddItem", "SelectTransformItem", "SelectBorderItem"}) {
        Item(name)->SetEnabled(false);
    }
    const int32_t mode = system.selectDisplayMode;
    Item("SelectAntsItem")->SetChecked(mode == 1 || mode == 3);
    Item("SelectColorItem")->SetChecked(mode == 2 || mode == 3);
    Item("SelectTransformItem")->SetCaption(GetMessageText(162));
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document) {
        DisableUnbuilt(Item("SelectItem"));
        return;
    }
    if (IsTransforming()) {
        Item("SelectTransformItem")->SetCaption(GetMessageText(163));
        Item("SelectTransformItem")->SetEnabled(true);
        DisableUnbuilt(Item("SelectItem"));
        return;
    }
    CMangaSelect* select = child->document->GetActiveSelect();
    const bool s = select && select->mask.HasTiles();
    CMangaLayer* layer = GetActiveLayer();
    Item("SelectAllItem")->SetEnabled(true);
    for (const char* name : {"SelectClearItem", "SelectInverseItem", "SelectExtendItem", "SelectShrinkItem",
                             "SelectGaussItem"}) {
        Item(name)->SetEnabled(s);
    }
    Item("SelectBorderItem")->SetEnabled(s && layer && layer->kind != CMangaLayer::kKindVector);
    bool pixels = false;
    if (layer) {
        if (layer->kind == CMangaLayer::kKind32) pixels = layer->tiles32.HasTiles();
        else if (layer->kind == CMangaLayer::kKind8) pixels = layer->tiles8.HasTiles();
        else if (layer->kind == CMangaLayer::kKind1) pixels = layer->tiles1.HasTiles();
    }
    Item("SelectTransformItem")->SetEnabled(pixels && layer->prop.visible);
    Item("SelectConvertItem")->SetEnabled(pixels);
    Item("SelectConvertAddItem")->SetEnabled(pixels);
    Item("SelectRectItem")->SetEnabled(s && select->shapeKind != 1 && select->shapeKind != 3);
    DisableUnbuilt(Item("SelectItem"));
}

void TMainForm::FilterItemClick(TObject*) {
    EnableCanvasCommands("FilterItem");
    DisableUnbuilt(Item("FilterItem"));
}

void TMainForm::ViewItemClick(TObject*) {
    for (const char* name : {"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem",
                             "ViewMirrorItem", "ViewRotEndItem", "ViewAllEndItem"}) {
        Item(name)->SetEnabled(false);
    }
    Item("ViewZoomFitItem")->SetChecked(system.fitZoom != 0);
    Item("ViewRulerItem")->SetChecked(system.rulerShow != 0);
    Item("ViewGridItem")->SetChecked(system.gridShow != 0);
    Item("ViewPixelGridItem")->SetChecked(system.gridZoomEnabled != 0);
    Item("ViewBrushsizeItem")->SetChecked(system.brushSizeShow != 0);
    Item("ViewCheckerItem")->SetChecked(system.checkerBG != 0);
    Item("ViewEmphasisItem")->SetChecked(system.activeEmphasis != 0);
    Item("ViewLayerPreviewItem")->SetChecked(system.layerPreview != 0);
    Item("ViewAAItem")->SetChecked(system.rotAA != 0);
    Item("ViewOldItem")->SetChecked(system.newView == 0);
    Item("ViewNewItem")->SetChecked(system.newView != 0);
    Item("ViewAAItem")->SetEnabled(system.newView == 0);
    if (TMDIChild* child = GetActiveChild(); child && child->view.info) {
        for (const char* name : {"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem",
                                 "ViewMirrorItem"}) {
            Item(name)->SetEnabled(true);
        }
        Item("ViewMirrorItem")->SetChecked(child->view.info->IsMirrored());
        Item("ViewRotEndItem")->SetEnabled(child->view.info->angle != 0);
        Item("ViewAllEndItem")->SetEnabled(child->view.info->IsTransformed());
    }
    DisableUnbuilt(Item("ViewItem"));
}

void TMainForm::WindowItemClick(TObject*) {
    Item("WindowTabItem")->SetCaption(GetMessageText(toolWindowsShown ? 122 : 123));
    Item("MDIChildSepalate")->SetVisible(false);
    TMDIChild* active = GetActiveChild();
    for (int i = 0; i < 5; ++i) {
        TMenuItem* item = Item("MDIChildItem" + std::to_string(i));
        item->SetVisible(false);
        if (active && i < MDIChildCount()) {
            auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
            Item("MDIChildSepalate")->SetVisible(true);
            item->SetCaption("&" + std::to_string(i + 1) + " " +
                             (child && child->document ? child->document->GetName() : std::string()));
            item->SetChecked(child == active);
            item->SetVisible(true);
        }
    }
    DisableUnbuilt(Item("WindowItem"));
}

// --- handlers

void TMainForm::EditUndoItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || IsKeyDown(32) || controller::IsZoomInMode(child->event) || controller::IsZoomOutMode(child->event)) {
        return;
    }
    ApplyEventFlags(uint32_t(UndoRedo(kUndoModeUndo, child, child->document, &child->view, &child->undo)));
    RefreshAfterCommand();
}

void TMainForm::EditRedoItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || IsKeyDown(32) || controller::IsZoomInMode(child->event) || controller::IsZoomOutMode(child->event)) {
        return;
    }
    ApplyEventFlags(uint32_t(UndoRedo(kUndoModeRedo, child, child->document, &child->view, &child->undo)));
    RefreshAfterCommand();
}

void TMainForm::FillSelection() {
    TMDIChild* child = GetActiveChild();
    if (!child) return;
    const uint32_t now = GetTimeMs();
    if (now - keyCommandTime_ < kKeyRepeatGuardMs) return;
    const int32_t cursor = BeginWaitCursor();
    ApplyEventFlags(child->event.CmdFillForeground(child));
    RestoreCursor(cursor);
    keyCommandTime_ = GetTimeMs();
}

void TMainForm::ClearSelection() {
    TMDIChild* child = GetActiveChild();
    if (!child) return;
    const uint32_t now = GetTimeMs();
    if (now - keyCommandTime_ < kKeyRepeatGuardMs) return;
    const int32_t cursor = BeginWaitCursor();
    CMangaLayer* layer = GetActiveLayer();
    if (layer && layer->kind != CMangaLayer::kKindVector) ApplyEventFlags(child->event.CmdClearSelected(child));
    RestoreCursor(cursor);
    keyCommandTime_ = GetTimeMs();
}

void TMainForm::SelectAllItemClick(TObject*) {
    RunOnActive([this](TMDIChild& c) {
        const int32_t cursor = BeginWaitCursor();
        c.event.CmdSelectAll(&c);
        RefreshAfterCommand();
        c.FormResize(nullptr);
        RestoreCursor(cursor);
    });
}

void TMainForm::SelectClearItemClick(TObject*) {
    RunOnActive([this](TMDIChild& c) {
        const int32_t cursor = BeginWaitCursor();
        c.event.CmdSelectClear(&c);
        RefreshAfterCommand();
        c.FormResize(nullptr);
        RestoreCursor(cursor);
    });
}

void TMainForm::SelectInverseItemClick(TObject*) {
    RunOnActive([this](TMDIChild& c) {
        const int32_t cursor = BeginWaitCursor();
        c.event.CmdSelectInverse(&c);
        RefreshAfterCommand();
        c.FormResize(nullptr);
        RestoreCursor(cursor);
    });
}

void TMainForm::ZoomTo(double zoom) {
    RunOnActive([zoom](TMDIChild& c) { c.SetZoom(zoom); });
    RefreshAfterCommand();
}

void TMainForm::SetBitmapPriority(bool on) {
    // Every window keeps the canvas point at its centre across the change of display mode.
    for (int i = 0; i < MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
        if (!child || !child->view.info) continue;
        double cx = 0, cy = 0;
        child->view.GetCenterCanvasPoint(&cx, &cy);
        system.newView = on ? 1 : 0;
        child->view.CenterOn(cx, cy);
        child->view.RefreshViewCaches(true, 0, -1);
        child->FormResize(nullptr);
    }
    system.newView = on ? 1 : 0;
    RefreshAfterCommand();
}

bool TMainForm::ShowPreferences() {
    auto* form = dynamic_cast<TFormEnv*>(FindFormByClass("TFormEnv"));
    if (!form) return false;
    TPreferenceValues v;
    v.thumbSave = thumbSave;
    v.thumbFolder = thumbFolder;
    v.thumbFolderName = thumbFolderName;
    v.thumbWidth = thumbWidth;
    v.textSave = textSave;
    v.autoBackup = autoBackup;
    v.autoBackupFolderName = autoBackupFolderName;
    v.tailMode = tailMode;
    v.frameMarginX = system.frameMarginX;
    v.frameMarginY = system.frameMarginY;
    v.frameMarginUnit = system.frameMarginUnit;
    v.skipGridWhileSnapping = system.skipGrid != 0;
    v.fileLock = fileLock;
    v.fileLockUser = fileLockUser;
    v.naviHighQuality = naviHighQuality;
    v.zoomAtCentre = system.zoomCenter != 0;
    v.viewRotationStep = system.viewRotationStep;
    for (int i = 0; i < 6; ++i) {
        v.brushLabels[i] = brushSetLabels[i];
        v.patternLabels[i] = patternSetLabels[i];
        v.paletteLabels[i] = paletteSetLabels[i];
    }
    for (int i = 0; i < 14; ++i) v.layerNames[i] = layerNames[i];
    if (!RunPreferences(*form, v, MDIChildCount() > 0)) return false;
    thumbSave = v.thumbSave;
    thumbFolder = v.thumbFolder;
    thumbFolderName = v.thumbFolderName;
    thumbWidth = v.thumbWidth;
    textSave = v.textSave;
    autoBackup = v.autoBackup;
    autoBackupFolderName = v.autoBackupFolderName;
    tailMode = v.tailMode;
    system.frameMarginX = v.frameMarginX;
    system.frameMarginY = v.frameMarginY;
    system.frameMarginUnit = v.frameMarginUnit;
    system.skipGrid = v.skipGridWhileSnapping ? 1 : 0;
    fileLock = v.fileLock;
    fileLockUser = v.fileLockUser;
    naviHighQuality = v.naviHighQuality;
    system.zoomCenter = v.zoomAtCentre ? 1 : 0;
    system.viewRotationStep = v.viewRotationStep >= 1 && v.viewRotationStep <= 360 ? v.viewRotationStep : 30;
    for (int i = 0; i < 6; ++i) {
        brushSetLabels[i] = v.brushLabels[i];
        patternSetLabels[i] = v.patternLabels[i];
        paletteSetLabels[i] = v.paletteLabels[i];
    }
    for (int i = 0; i < 14; ++i) layerNames[i] = v.layerNames[i];
    UpdateViewMenuShortcuts();
    // The set names may have changed: the brush and palette windows show them in their lists.
    if (FormBrush) FormBrush->UpdateSetCombos();
    if (FormPalette) FormPalette->UpdateSetCombo();
    return true;
}

}  // namespace tavu
