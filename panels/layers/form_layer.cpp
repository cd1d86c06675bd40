/*
 * Runs the layer window: a layer list painted straight onto the form between two panels, with
 * controls for the active layer's mode, opacity, lock and protection. Handlers look up the active
 * document window at each event instead of keeping it, turn the input into commands and give the
 * resulting event flags to Apply; UpdateControls then reads the layer back into the controls.
 * FormCreate makes the list, so code that uses it first checks that it exists. The list counts y
 * from the bottom edge of the top panel, which is why mouse handlers subtract the panel's height.
 */
#include "panels/layers/form_layer.h"

#include <cstdio>

#include "commands/layer_commands.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document_window/mdi_child.h"
#include "image/progress.h"
#include "image/time_ms.h"
#include "panels/layers/layer_icons.h"
#include "panels/layers/layer_panel_host.h"
#include "panels/layers/layer_text.h"
#include "panels/layers/layer_window_section.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "view/manga_view.h"
#include "widgets/place_control.h"
#include "widgets/scroll_bar_range.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Points to the living window; the destructor resets it to null.
TFormLayer* FormLayer = nullptr;

namespace {

// ChooseCursor shows it where the held keys have no valid action on the layer under the pointer.
constexpr int32_t kCursorNo = -18;

// Sets a check box from code without running its click handler: showing a layer never changes it.
void SetCheckedQuietly(TCheckBox* box, bool checked) {
    auto handler = box->OnClick;
    box->OnClick = nullptr;
    box->SetChecked(checked);
    box->OnClick = handler;
}

TSpeedButton* AddButton(TPanel* panel, const char* name, int left, const std::string& caption,
                        const std::string& hint) {
    TSpeedButton* button = Place(new TSpeedButton(panel, name), left, 1, 20, 20);
    button->SetFlat(true);
    button->SetCaption(caption);
    button->SetHint(hint);
    return button;
}

}  // namespace

// Only builds the controls and connects the events. The list, icons, hooks and presets wait for
// FormCreate, which runs through OnCreate.
TFormLayer::TFormLayer() : TToolWindow("TFormLayer", TBorderStyle::SizeToolWin, kLayerWindowSection, true) {
    FormLayer = this;
    SetCaption(JpText(u8"レイヤー"));
    SetFont(JpText(u8"ＭＳ Ｐゴシック"), 12);
    SetClientSize(229, 369);

    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    PanelLayerOp = new TPanel(this, "PanelLayerOp");
    PanelLayerOp->SetAlign(TAlign::Bottom);
    PanelLayerOp->SetHeight(22);
    PanelLayerOp->SetBevelOuter(TBevelCut::None);
    SpeedButtonAdd1 = AddButton(PanelLayerOp, "SpeedButtonAdd1", 0, "1", JpText(u8"1bppレイヤーを追加"));
    SpeedButtonAdd8 = AddButton(PanelLayerOp, "SpeedButtonAdd8", 20, "8", JpText(u8"8bppレイヤーを追加"));
    SpeedButtonAdd32 = AddButton(PanelLayerOp, "SpeedButtonAdd32", 40, "32", JpText(u8"32bppレイヤーを追加"));
    SpeedButtonAddVector = AddButton(PanelLayerOp, "SpeedButtonAddVector", 60, "V", JpText(u8"ベクターレイヤーを追加"));
    SpeedButtonAddCustom = AddButton(PanelLayerOp, "SpeedButtonAddCustom", 84, "C", JpText(u8"カスタムレイヤーを追加"));
    SpeedButtonRemove = AddButton(PanelLayerOp, "SpeedButtonRemove", 209, "X", JpText(u8"レイヤーを削除"));
    // Anchored to the right, the remove button keeps to that edge when the window is widened.
    SpeedButtonRemove->SetAnchors(akTop | akRight);

    Panel = new TPanel(this, "Panel");
    Panel->SetAlign(TAlign::Top);
    Panel->SetHeight(53);
    Panel->SetBevelOuter(TBevelCut::None);
    // The check boxes keep room for their English captions in the window's first width.
    LabelMode = Place(new TLabel(Panel, "LabelMode"), 4, 9, 40, 13);
    LabelMode->SetCaption("Mode");
    ComboBoxMode = Place(new TComboBox(Panel, "ComboBoxMode"), 50, 6, 72, 21);
    ComboBoxMode->SetTabStop(false);
    LabelAlpha = Place(new TLabel(Panel, "LabelAlpha"), 4, 31, 40, 13);
    LabelAlpha->SetCaption("Opacity");
    PaintBoxAlpha = Place(new TPaintBox(Panel, "PaintBoxAlpha"), 50, 28, 72, 17);
    LabelAlphaValue = Place(new TLabel(Panel, "LabelAlphaValue"), 125, 32, 40, 13);
    LabelAlphaValue->SetCaption("100%");
    CheckBoxProtect = Place(new TCheckBox(Panel, "CheckBoxProtect"), 126, 2, 100, 17);
    CheckBoxProtect->SetCaption(JpText(u8"透明度保護"));
    CheckBoxProtect->SetTabStop(false);
    CheckBoxLock = Place(new TCheckBox(Panel, "CheckBoxLock"), 126, 16, 100, 17);
    CheckBoxLock->SetCaption(JpText(u8"ロック"));
    CheckBoxLock->SetTabStop(false);
    ScrollBarY = new TScrollBar(this, "ScrollBarY", true);
    ScrollBarY->SetAlign(TAlign::Right);
    ScrollBarY->SetWidth(17);
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetTabStop(false);

    BuildMenus();

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject*) { list.reset(); };
    OnResize = [this](TObject* s) { FormResize(s); };
    // Hidden, the list is not laid out; shown again it follows the document it missed.
    OnShow = [this](TObject* s) {
        FormResize(s);
        UpdateControls();
    };
    OnPaint = [this](TObject*) { DrawList(); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };
    OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        // The host's forwarding functions are optional, so each is tested before it is called.
        if (LayerPanelHost().forwardKeyDown) LayerPanelHost().forwardKeyDown(key);
        DrawList();
        // Ctrl, Shift and Alt change what a click would do, so the cursor is chosen again on a key
        // as well as on a mouse move.
        ChooseCursor();
    };
    OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) {
        if (LayerPanelHost().forwardKeyUp) LayerPanelHost().forwardKeyUp(key);
        DrawList();
        ChooseCursor();
    };
    ForwardWheel(LayerPanelRoutes());
    ScrollBarY->OnChange = [this](TObject* s) { ScrollBarYChange(s); };
    PaintBoxAlpha->OnPaint = [this](TObject*) { DrawOpacitySlider(); };
    PaintBoxAlpha->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxAlphaMouseDown(s, b, sh, x, y);
    };
    PaintBoxAlpha->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxAlphaMouseMove(s, sh, x, y); };
    PaintBoxAlpha->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxAlphaMouseUp(s, b, sh, x, y);
    };
    ComboBoxMode->OnSelect = [this](TObject* s) { ComboBoxModeSelect(s); };
    CheckBoxLock->OnClick = [this](TObject* s) { CheckBoxLockClick(s); };
    CheckBoxProtect->OnClick = [this](TObject* s) { CheckBoxProtectClick(s); };
    SpeedButtonAdd1->OnClick = [this](TObject* s) { SpeedButtonAdd1Click(s); };
    SpeedButtonAdd8->OnClick = [this](TObject* s) { SpeedButtonAdd8Click(s); };
    SpeedButtonAdd32->OnClick = [this](TObject* s) { SpeedButtonAdd32Click(s); };
    SpeedButtonAddVector->OnClick = [this](TObject* s) { SpeedButtonAddVectorClick(s); };
    SpeedButtonAddCustom->OnClick = [this](TObject* s) { SpeedButtonAddCustomClick(s); };
    SpeedButtonRemove->OnClick = [this](TObject* s) { SpeedButtonRemoveClick(s); };
}

TFormLayer::~TFormLayer() {
    if (FormLayer == this) FormLayer = nullptr;
    // From here on a resize or paint raised by the teardown must not reach the handlers.
    OnResize = nullptr;
    OnPaint = nullptr;
    list.reset();
    // The hooks let go of their controls before the controls go.
    for (CHookMessage& hook : hooks) hook.Release();
    DestroyComponents();
}

// The order matters. Placing the window can show it, and OnShow then runs FormResize and
// UpdateControls, which need the list and the slider's thumb; both are therefore made first.
// BuildIcons also needs the list, as it hands the pictures to it.
void TFormLayer::FormCreate(TObject*) {
    // -1 means that no layer preview is on the canvas.
    previewedLayer = -1;
    pressTime = 0;
    SetImeEnabled(false);
    opacitySlider.SetBounds(0, 0, PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    opacitySlider.SetRange(0.0, 255.0);
    opacitySlider.AddThumb(255.0);
    list = std::make_unique<CMangaViewLayer>();
    list->SetScrollBar(ScrollBarY, Panel->Height());
    const CConfigFile* config = LayerPanelHost().config;
    if (!RestorePlacement(config)) ResetPosition();
    BuildIcons();
    FormResize(this);
    hooks[0].Hook(this, ComboBoxMode, kHookWheel | kHookKeyDown | kHookKeyUp);
    hooks[1].Hook(this, CheckBoxProtect, kHookWheel | kHookKeyDown | kHookKeyUp);
    hooks[2].Hook(this, CheckBoxLock, kHookWheel | kHookKeyDown | kHookKeyUp);
    // Without settings the presets keep their defaults, all undefined.
    if (config) LoadCustomLayers(*config, presets);
    UpdateControls();
}

void TFormLayer::BuildIcons() {
    // The position in this array is also the number given to SetKindIcon, from ImageLayerColor at
    // 0 to ImageLayerMaskInv at 5.
    CImage32* kinds[] = {&ImageLayerColor, &ImageLayerGray, &ImageLayerMono, &ImageLayerVector, &ImageLayerMask,
                         &ImageLayerMaskInv};
    // This call fills the pictures by position, so the order of the eleven pointers has to match
    // what it draws.
    DrawLayerIcons({{kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5], &ImagePin, &ImagePin2, &ImageDraft,
                    &ImageLock, &ImageClip}});
    for (int32_t i = 0; i < 6; ++i) list->SetKindIcon(kinds[i], i);
    list->SetLinkIcon(&ImagePin, 0);
    list->SetLinkIcon(&ImagePin2, 1);
    list->SetDraftIcon(&ImageDraft);
    list->SetLockIcon(&ImageLock);
    list->SetClipIcon(&ImageClip);
}

void TFormLayer::ResetPosition() {
    TForm* main = Application().MainForm();
    int32_t left = Left(), top = Top();
    // With no main window to align with, the form stays where it is and only takes the standard
    // size.
    if (main && main != this) {
        // Puts the window in the main window's lower right corner. For a main window of 1280 by
        // 1000 at the origin, left is 1280 - 230 - 2 = 1048 and top is 1000 - 280 - 24 - 4 = 692.
        left = main->Left() + main->Width() - 230 - 2;
        top = main->Top() + main->Height() - 280 - 24 - 4;
    }
    if (LayerPanelHost().clampBelowMenuBar) top = LayerPanelHost().clampBelowMenuBar(top);
    SetBounds(left, top, 230, 280);
    ShowPlaced();
}

void TFormLayer::SavePlacement() {
    CConfigFile* config = LayerPanelHost().config;
    StorePlacement(config);
    // The presets live in the same settings section as the window, so they are saved with its
    // placement.
    SaveCustomLayers(config, presets);
}

void TFormLayer::FormResize(TObject*) {
    if (!list || !Visible()) return;
    TMDIChild* child = LayerHostActiveChild();
    // The list gets what the status bar and both panels leave: 369 - 19 - 53 - 22 = 275 pixels at
    // the first size.
    const int32_t height = ClientHeight() - StatusBar->Height() - Panel->Height() - PanelLayerOp->Height();
    list->Resize(this, child ? &child->view : nullptr, ClientWidth() - ScrollBarY->Width(), height);
    DrawList();
}

void TFormLayer::DrawList() {
    if (!list || !Visible()) return;
    TMDIChild* child = LayerHostActiveChild();
    // With no document window open the list is drawn with a null view.
    list->Draw(this, child ? &child->view : nullptr);
    DrawOpacitySlider();
}

void TFormLayer::DrawOpacitySlider() {
    opacitySlider.Render();
    // The slider is rendered in memory first; when the paint box has no canvas, only the copy is
    // skipped.
    if (TCanvas* canvas = PaintBoxAlpha->Canvas()) opacitySlider.view.BltToDC(canvas->Handle(), 0, 0);
}

void TFormLayer::Apply(uint32_t flags) { LayerHostApplyFlags(flags); }

// Sets every control from the active layer rather than from the last input. Handlers call it after
// their command, so a control whose change was not accepted goes back to the layer's real state.
void TFormLayer::UpdateControls() {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    const CMangaLayer* layer = ActiveLayerOf(doc);
    // A document without layers shows like no document at all.
    if (layer) {
        ComboBoxMode->SetEnabled(true);
        // The list is emptied when there is no layer, so it is filled again only then and not at
        // every update.
        if (ComboBoxMode->Items().Count() == 0) {
            // The item's position is the mode number, so the order of the ids counts: mode 1 shows
            // message 120 and mode 2 message 119.
            for (uint8_t id : {118, 120, 119, 121}) ComboBoxMode->Items().Add(GetMessageText(id));
        }
        // The mask keeps the index within the four items.
        ComboBoxMode->SetItemIndex(layer->prop.mode & 3);
        opacitySlider.SetValue(0, layer->prop.alpha);
        LabelAlphaValue->Show();
        LabelAlphaValue->SetCaption(FormatOpacity(layer->prop.alpha));
        CheckBoxLock->SetEnabled(true);
        SetCheckedQuietly(CheckBoxLock, layer->prop.locked);
        const bool is32 = layer->kind == CMangaLayer::kKind32;
        // Alpha protection is offered for 32-bit layers only, and a lock shuts it off as well.
        CheckBoxProtect->SetEnabled(is32 && !layer->prop.locked);
        SetCheckedQuietly(CheckBoxProtect, is32 && layer->prop.protectAlpha);
        const bool room = doc->GetLayerCount() != CMangaEngine::kMaxLayers;
        for (TSpeedButton* b : {SpeedButtonAdd1, SpeedButtonAdd8, SpeedButtonAdd32, SpeedButtonAddVector, SpeedButtonAddCustom})
            b->SetEnabled(room);
        // The last remaining layer cannot be removed, nor can a locked one.
        SpeedButtonRemove->SetEnabled(doc->GetLayerCount() > 1 && !layer->prop.locked);
    } else {
        ComboBoxMode->Items().Clear();
        ComboBoxMode->SetEnabled(false);
        // With no layer the slider rests at full opacity and its label is hidden.
        opacitySlider.SetValue(0, 255.0);
        LabelAlphaValue->Hide();
        LabelAlphaValue->SetCaption("255");
        CheckBoxProtect->SetEnabled(false);
        SetCheckedQuietly(CheckBoxProtect, false);
        CheckBoxLock->SetEnabled(false);
        SetCheckedQuietly(CheckBoxLock, false);
        // A document without layers may still get its first layer.
        const bool canAdd = doc != nullptr;
        for (TSpeedButton* b : {SpeedButtonAdd1, SpeedButtonAdd8, SpeedButtonAdd32, SpeedButtonAddVector, SpeedButtonAddCustom})
            b->SetEnabled(canAdd);
        SpeedButtonRemove->SetEnabled(false);
    }
    // The mode list stays unchangeable on a locked layer.
    if (layer && layer->prop.locked) ComboBoxMode->SetEnabled(false);
    DrawOpacitySlider();
}

void TFormLayer::ScrollToActiveLayer() {
    TMDIChild* child = LayerHostActiveChild();
    if (!child || !child->document) return;
    CMangaEngine* doc = child->document;
    // Index 0 is at the bottom of the list, so the position counts rows from the top, 50 pixels
    // each. With 10 layers and layer 7 active it is (10 - 7 - 1) * 50 = 100.
    if (ScrollBarY->Enabled() && doc->GetActiveLayerIndex() >= 0)
        SetScrollBarPosition(ScrollBarY, (doc->GetLayerCount() - doc->GetActiveLayerIndex() - 1) * 50);
    DrawList();
}

void TFormLayer::UpdateStatusLine() {
    std::string text;
    if (TMDIChild* child = LayerHostActiveChild()) {
        const int64_t u = child->undo.TotalMemory();
        // The total covers the undo data, the document and the view of the active window.
        const int64_t t = u + (child->document ? child->document->GetMemoryUsage() : 0) + child->view.GetMemoryUsage();
        std::string undoPart = IntToString(int32_t(u / 1048576)) + "MB";
        // Amounts below 10 MB get two decimals, as whole megabytes would hide small changes:
        // 1572864 bytes show as "1.50MB", 20971520 as "20MB" and none as "0MB".
        if (u > 0 && u < 10485760) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2fMB", double(u) / 1048576.0);
            undoPart = buffer;
        }
        text = "Undo " + undoPart + " / Total " + IntToString(int32_t(t / 1048576)) + "MB";
    }
    // The text is set only when it differs, so frequent calls do not keep repainting the status
    // bar.
    if (StatusBar->SimpleText() != text) StatusBar->SetSimpleText(text);
}

void TFormLayer::EndLayerPreview() {
    if (previewedLayer == -1) return;
    // The preview was drawn over the canvas, so redrawing the canvas removes it.
    if (TMDIChild* child = LayerHostActiveChild()) child->RedrawCanvas();
    previewedLayer = -1;
}

void TFormLayer::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    // FormMouseMove measures from here to hold back the layer preview after a press.
    pressTime = GetTimeMs();
    // When a pending transform is not resolved, the click is dropped before it can touch a layer.
    if (LayerPanelHost().resolvePendingTransform && !LayerPanelHost().resolvePendingTransform()) return;
    if (!list) return;
    // Kept in a member, because FormMouseUp needs to know which button started the click.
    pressedButton = button == mbLeft ? 0 : button == mbRight ? 1 : 2;
    TMDIChild* child = LayerHostActiveChild();
    CMangaView* view = child ? &child->view : nullptr;
    TLayerRequest request;
    uint32_t flags = list->MouseDown(this, view, x, y - Panel->Height(), pressedButton, &request);
    // While a preview is showing and the pointer is where previews start, a full canvas redraw is
    // exchanged for a preview event. The other flags stay as they are.
    if (child && previewedLayer != -1 && list->IsPointerPastEye(view) == 1 && (flags & kEventCanvasRedraw) &&
        child->event.IsNoKeyHeld())
        flags = (flags & ~kEventCanvasRedraw) | kEventLayerPreview;
    // The list only reports what was asked for; the command runs here, where the document and its
    // undo list are at hand. An index of -1 means no request.
    if (request.index != -1 && child) {
        CMangaEngine* doc = child->document;
        if (request.action == 0) flags |= ToggleClippingCommand(doc, &child->undo, request.index);
        if (request.action == 1) flags |= ToggleMaskCommand(doc, &child->undo, request.index, false);
        if (request.action == 2) flags |= ToggleLinkCommand(doc, &child->undo, request.index);
    }
    // A press with Ctrl also selects the pixels of the layer under the pointer, with the Shift
    // state passed along. The wait cursor lasts until the end of this block.
    if (IsCtrlHeld() && child) {
        CWaitCursorScope wait;
        child->event.CmdSelectPixels(child, list->HitTest(view), IsShiftHeld(), GetProgramProgress());
        child->FormResize(nullptr);
        flags |= kEventNaviLayout;
    }
    Apply(flags);
    UpdateControls();
}

void TFormLayer::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (!list) return;
    TMDIChild* child = LayerHostActiveChild();
    CMangaView* view = child ? &child->view : nullptr;
    Apply(list->MouseMove(view, x, y - Panel->Height()));
    DrawList();
    ChooseCursor();
    const CMangaSystem* system = LayerPanelHost().system;
    // The rest deals only with the preview, which the user's settings can turn off.
    if (!child || !system || !system->layerPreview) return;
    const int32_t a = list->HitTest(view);
    const int32_t b = list->IsPointerPastEye(view);
    const int32_t d = list->dragSource;
    const bool drawn = previewedLayer != -1;
    // The else branch runs only with a preview on the canvas, once the pointer has left the
    // preview area or a drag has moved to another layer. It then restores the canvas.
    if ((b != 0 || !drawn) && (d == -1 || a == d || !drawn)) {
        // A preview starts only without a drag, over a layer not yet previewed, and at least 400
        // ms after the last press. Moving from one layer to the next replaces the preview
        // directly.
        if (b == 1 && a != -1 && a != previewedLayer && d == -1 && GetTimeMs() - pressTime >= 400) {
            child->view.DrawLayerPreview(child, a);
            previewedLayer = a;
        }
    } else {
        child->RedrawCanvas();
        previewedLayer = -1;
    }
}

void TFormLayer::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
    if (!list) return;
    TMDIChild* child = LayerHostActiveChild();
    CMangaView* view = child ? &child->view : nullptr;
    // A drop can change the layer order, so the list is given the undo list, or null without a
    // document.
    Apply(list->MouseUp(this, view, child ? &child->undo : nullptr, x, y - Panel->Height(), pressedButton));
    UpdateControls();
    // Only a right click with a document open goes on to the popup menu.
    if (!view || pressedButton != 1) return;
    if (const CMangaLayer* layer = child->document->GetLayerAt(list->HitTest(view))) {
        const bool coloured = layer->kind <= CMangaLayer::kKind8;
        // Both items need a layer of a kind that has its own colour. The first is also refused on
        // a locked layer, the second is not.
        PopupFore2Layer->SetEnabled(coloured && !layer->prop.locked);
        PopupLayer2Fore->SetEnabled(coloured);
    }
    // The menu is placed in screen coordinates, while x and y are relative to the form.
    const TPoint p = GetCursorPos();
    PopupMenu->Popup(p.x, p.y);
}

void TFormLayer::FormDblClick(TObject*) {
    // Clicks with Shift, Alt or Ctrl have meanings of their own, so two quick ones must not open
    // the properties.
    if (!list || IsShiftHeld() || IsAltHeld() || IsCtrlHeld()) return;
    TMDIChild* child = LayerHostActiveChild();
    const int32_t index = list->DoubleClick(this, child ? &child->view : nullptr);
    if (index != -1) EditLayerProperties(index);
}

void TFormLayer::ChooseCursor() {
    if (!list) return;
    int32_t c = 0;
    // Asks the host for a ready window instead of the active one; without it there is no layer and
    // the default cursor 0 stays.
    TMDIChild* ready = LayerPanelHost().readyChild ? LayerPanelHost().readyChild() : nullptr;
    CMangaView* view = ready ? &ready->view : nullptr;
    const CMangaEngine* doc = ready ? ready->document : nullptr;
    const int32_t index = list->HitTest(view);
    const CMangaLayer* layer = doc ? doc->GetLayerAt(index) : nullptr;
    const int32_t x = list->pointerX;
    // The leftmost 20 pixels of a row are exempt from the key actions. Ctrl selects pixels, which
    // a vector layer refuses; Shift changes the cursor from 21 to 22.
    if (IsCtrlHeld() && x >= 20 && layer) c = layer->IsVector() ? kCursorNo : IsShiftHeld() ? 22 : 21;
    if (layer && x >= 20) {
        if (IsShiftOnly()) {
            // Shift alone is for linking: the active layer cannot be linked to itself, and a layer
            // already in a group gets 65 instead of 64.
            c = index == doc->GetActiveLayerIndex() ? kCursorNo : layer->group != -1 ? 65 : 64;
        } else if (IsAltShift()) {
            // Masking and clipping exclude each other: a masking layer can be switched back, a
            // clipped one is refused, and others can become masks.
            c = layer->prop.masking ? 63 : layer->prop.clipping ? kCursorNo : 62;
            // The bottom layer cannot become a mask, but one that already is may still be switched
            // back.
            if (index == 0 && !layer->prop.masking) c = kCursorNo;
        } else if (IsAltOnly()) {
            c = layer->prop.clipping ? 61 : layer->prop.masking ? kCursorNo : 60;
            // Clipping needs an unclipped layer further down to clip to; releasing an existing
            // clip does not.
            if (!doc->HasUnclippedLayerBelow(index) && !layer->prop.clipping) c = kCursorNo;
        }
    }
    if (Cursor() != c) SetCursor(c);
}

// Notices the pointer leaving the list, which mouse moves alone cannot show because they stop
// arriving once it is outside the window. It compares the current cursor position with the result
// of the previous call.
void TFormLayer::TrackPointer() {
    // During a press the list keeps following the pointer, even outside its area.
    if (!list || list->buttonDown) return;
    ChooseCursor();
    const TPoint p = ScreenToClient(GetCursorPos());
    const int32_t top = Panel->Height();
    const bool inside = p.x >= 0 && p.y >= top && p.x < list->picture.width && p.y < top + list->picture.height;
    // Only the step from inside to outside acts, so repeated calls with the pointer elsewhere cost
    // no redraw.
    if (pointerInside && !inside) {
        TMDIChild* child = LayerHostActiveChild();
        // The position -1, -1 lies outside every row and clears the highlight.
        list->MouseMove(child ? &child->view : nullptr, -1, -1);
        DrawList();
        EndLayerPreview();
    }
    pointerInside = inside;
}

void TFormLayer::PaintBoxAlphaMouseDown(TObject* s, TMouseButton, TShiftState sh, int x, int y) {
    if (!LayerHostActiveChild()) return;
    opacitySlider.MouseDown(x, y);
    // Running the move handler at once makes a plain click show its value without any dragging.
    PaintBoxAlphaMouseMove(s, sh, x, y);
}

void TFormLayer::PaintBoxAlphaMouseMove(TObject*, TShiftState, int x, int y) {
    opacitySlider.MouseMove(x, y);
    if (!opacitySlider.dragging) return;
    DrawOpacitySlider();
    // While dragging only the label follows; the layer itself changes on release. The cast cuts
    // fractions, so 127.9 is shown as 127.
    LabelAlphaValue->SetCaption(FormatOpacity(uint8_t(int32_t(opacitySlider.GetValue(0)))));
}

void TFormLayer::PaintBoxAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    TMDIChild* child = LayerHostActiveChild();
    // The drag state is read before the slider gets its MouseUp, which ends the drag. Setting the
    // opacity here makes a whole drag one command.
    if (opacitySlider.dragging && child) {
        const uint32_t flags =
            SetLayerOpacityCommand(child->document, &child->undo, uint8_t(int32_t(opacitySlider.GetValue(0))));
        Apply(flags);
    }
    opacitySlider.MouseUp();
    UpdateControls();
}

void TFormLayer::ComboBoxModeSelect(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    if (!child) return;
    const int32_t mode = ComboBoxMode->ItemIndex();
    // The index is -1 when nothing is selected, and the limits also make the cast to a byte
    // lossless.
    if (mode < 0 || mode > 3) return;
    Apply(SetLayerModeCommand(child->document, &child->undo, uint8_t(mode)));
    UpdateControls();
}

void TFormLayer::CheckBoxLockClick(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    if (!child) return;
    SetLayerLockCommand(child->document, CheckBoxLock->Checked());
    // The lock decides whether the mode, protection and remove controls are usable, so all of them
    // are refreshed.
    UpdateControls();
    DrawList();
}

void TFormLayer::CheckBoxProtectClick(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    if (!child) return;
    // No refresh follows, as no other control here depends on this setting.
    SetLayerProtectCommand(child->document, CheckBoxProtect->Checked());
}

void TFormLayer::RefreshAfterStackChange() {
    // A different number of layers changes the scroll range, so the list is laid out anew before
    // the buttons are updated.
    FormResize(this);
    UpdateControls();
}

}  // namespace tavu
