/*
 * Runs the navigator window: a tool bar of view, undo and redo commands, a picture of the active
 * child's page that answers to the mouse, and a status bar. No child is remembered between events;
 * the handlers ask for the active one afresh and allow for there being none. FormResize is the
 * central path, laying out the picture, drawing it and refreshing the controls, while RefreshImage
 * renders the picture again after the document has changed. A mouse press stores its button, and
 * the moves and the release that follow depend on that value.
 */
#include "panels/layers/form_navi.h"

#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/undo_data.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "image/image32.h"
#include "image/time_ms.h"
#include "panels/layers/layer_panel_host.h"
#include "panels/layers/layer_text.h"
#include "platform/app_application.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_tool_bar.h"
#include "platform/input_cursors.h"
#include "support/config_file.h"
#include "support/manga_system.h"
#include "support/number_text.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Set by the constructor and cleared by the destructor, so it is null outside the window's life.
TFormNavi* FormNavi = nullptr;

namespace {

constexpr const char* kNaviWindowSection = "NaviWindow";
constexpr int kIcon = 16;
constexpr uint32_t kInk = 0xFF303030;

// The nine button pictures: zoom in, zoom out, 100%, turn left, turn right, mirror, end of turn and
// mirror, undo, redo.
void DrawNaviIcon(int index, CImage32& icon) {
    icon.Resize(kIcon, kIcon);
    // The shapes below touch only some of the pixels, so the rest must be set first.
    icon.Fill(0);
    switch (index) {
        case 0:
        case 1:
            icon.DrawRectOutline(2, 2, 9, 9, kInk, 255);
            icon.DrawLine(10, 10, 14, 14, kInk, 255);
            // Both zoom icons share this bar, centred in the 9 by 9 outline; index 0 adds the
            // upright one crossing it at (6, 6), which turns minus into plus.
            icon.FillRect(4, 6, 5, 1, kInk);
            if (index == 0) icon.FillRect(6, 4, 1, 5, kInk);
            break;
        case 2:
            icon.FillRect(3, 3, 1, 10, kInk);
            icon.DrawRectOutline(6, 3, 3, 10, kInk, 255);
            icon.DrawRectOutline(11, 3, 3, 10, kInk, 255);
            break;
        case 3:
        case 4: {
            const bool left = index == 3;
            icon.DrawRectOutline(4, 4, 8, 8, kInk, 255);
            // The outline spans columns 4 to 11, so the mark sits just outside it: columns 1 to 3
            // for left, 12 to 14 for right.
            icon.FillRect(left ? 1 : 12, 1, 3, 3, 0xFF2060D0);
            break;
        }
        case 5:
            icon.FillRect(7, 1, 1, 14, kInk);
            icon.DrawLine(5, 4, 1, 8, kInk, 255);
            icon.DrawLine(1, 8, 5, 12, kInk, 255);
            icon.DrawLine(9, 4, 13, 8, kInk, 255);
            icon.DrawLine(13, 8, 9, 12, kInk, 255);
            break;
        case 6:
            icon.DrawRectOutline(3, 3, 10, 10, kInk, 255);
            icon.FillRect(6, 6, 4, 4, 0xFF2060D0);
            break;
        // Takes 7 for undo and any other index as redo. The two arrows mirror each other in the 16
        // pixel icon, each pair of x values adding up to 15: 2 and 13, 6 and 9.
        default: {
            const bool undo = index == 7;
            icon.DrawLine(undo ? 2 : 13, 7, undo ? 13 : 2, 7, kInk, 255);
            icon.DrawLine(undo ? 2 : 13, 7, undo ? 6 : 9, 3, kInk, 255);
            icon.DrawLine(undo ? 2 : 13, 7, undo ? 6 : 9, 11, kInk, 255);
            break;
        }
    }
}

// The image number is an index into the bar's image list, which is filled in DrawNaviIcon's order,
// so it must equal the case number there.
TToolButton* AddToolButton(TToolBar* bar, const char* name, int image, const std::string& hint) {
    TToolButton* button = new TToolButton(bar, name);
    button->SetImageIndex(image);
    button->SetHint(hint);
    return button;
}

}  // namespace

TFormNavi::TFormNavi() : TToolWindow("TFormNavi", TBorderStyle::SizeToolWin, kNaviWindowSection, true) {
    FormNavi = this;
    SetCaption(JpText(u8"ナビゲーター"));
    SetClientSize(221, 205);
    SetCursor(crHandPoint);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->AddPanel(50);
    StatusBar->AddPanel(50);
    ImageList = new TImageList(this, "ImageList", kIcon, kIcon);
    for (int i = 0; i < 9; ++i) {
        CImage32 icon;
        DrawNaviIcon(i, icon);
        ImageList->Add(icon.pixels);
    }
    ToolBar = new TToolBar(this, "ToolBar");
    ToolBar->SetAlign(TAlign::Top);
    ToolBar->SetButtonHeight(24);
    ToolBar->SetHeight(26);
    ToolBar->SetImages(ImageList);
    ToolButtonZoomIn = AddToolButton(ToolBar, "ToolButtonZoomIn", 0, JpText(u8"表示の拡大"));
    ToolButtonZoomOut = AddToolButton(ToolBar, "ToolButtonZoomOut", 1, JpText(u8"表示の縮小"));
    ToolButtonZoomDefault = AddToolButton(ToolBar, "ToolButtonZoomDefault", 2, JpText(u8"100%表示"));
    new TToolButton(ToolBar, "ToolButton1", true);
    ToolButtonLeft = AddToolButton(ToolBar, "ToolButtonLeft", 3, JpText(u8"左回転"));
    ToolButtonRight = AddToolButton(ToolBar, "ToolButtonRight", 4, JpText(u8"右回転"));
    ToolButtonFlip = AddToolButton(ToolBar, "ToolButtonFlip", 5, JpText(u8"左右反転"));
    ToolButtonDefault = AddToolButton(ToolBar, "ToolButtonDefault", 6, JpText(u8"回転・反転の終了"));
    new TToolButton(ToolBar, "ToolButton2", true);
    ToolButtonUndo = AddToolButton(ToolBar, "ToolButtonUndo", 7, "Undo");
    ToolButtonRedo = AddToolButton(ToolBar, "ToolButtonRedo", 8, "Redo");
    ToolBar->LayoutButtons();
    // Hidden until UpdateToolBar finds an active child.
    ToolBar->SetVisible(false);

    // Commands run on the press, not on a completed click. The handler keeps its own copy of the
    // command because it outlives this constructor. The controls are refreshed afterwards since
    // zoom, turning and undo decide which buttons are enabled.
    auto onChild = [this](TToolButton* button, std::function<void(TMDIChild&)> run) {
        button->OnMouseDown = [this, run](TObject*, TMouseButton, TShiftState, int, int) {
            if (TMDIChild* child = LayerHostActiveChild()) run(*child);
            UpdateControls();
        };
    };
    onChild(ToolButtonZoomIn, [](TMDIChild& c) { c.ZoomIn(true); });
    onChild(ToolButtonZoomOut, [](TMDIChild& c) { c.ZoomOut(true); });
    onChild(ToolButtonZoomDefault, [](TMDIChild& c) { c.SetZoom(1.0); });
    auto turn = [](bool left) {
        return [left](TMDIChild& c) {
            const CMangaSystem* system = LayerPanelHost().system;
            // Read at each press, so a changed step applies from the next one; 30 serves when
            // there is no system.
            const int32_t step = system ? system->viewRotationStep : 30;
            LayerHostApplyFlags(c.event.RotateViewStep(&c, left, step));
        };
    };
    onChild(ToolButtonLeft, turn(true));
    onChild(ToolButtonRight, turn(false));
    // The child is ignored here: onChild has already made sure that one is active, and the host
    // hook does the work.
    auto orientation = [](int32_t code) {
        return [code](TMDIChild&) {
            if (LayerPanelHost().resetViewOrientation) LayerPanelHost().resetViewOrientation(code);
        };
    };
    onChild(ToolButtonFlip, orientation(0));
    onChild(ToolButtonDefault, orientation(2));
    onChild(ToolButtonUndo, [](TMDIChild&) {
        if (DocumentWindowHost().undo) DocumentWindowHost().undo();
    });
    onChild(ToolButtonRedo, [](TMDIChild&) {
        if (DocumentWindowHost().redo) DocumentWindowHost().redo();
    });

    // Attached last because FormResize uses the tool bar and status bar without checking them; a
    // resize during the construction above finds no handler.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnShow = [this](TObject* s) { FormResize(s); };
    OnPaint = [this](TObject*) { DrawView(); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnDblClick = [](TObject*) {
        if (LayerPanelHost().resetViewOrientation) LayerPanelHost().resetViewOrientation(2);
    };
    ForwardKeys(LayerPanelRoutes());
    ForwardWheel(LayerPanelRoutes());
}

TFormNavi::~TFormNavi() {
    // Another window may have taken over the pointer, so it is cleared only if it still names this
    // one.
    if (FormNavi == this) FormNavi = nullptr;
    // Both handlers go before the components do, so that a resize or paint during the teardown
    // cannot reach a destroyed bar.
    OnResize = nullptr;
    OnPaint = nullptr;
    DestroyComponents();
}

void TFormNavi::FormCreate(TObject*) {
    for (int32_t& t : frameTimes) t = 0;
    framePosition = 0;
    SetImeEnabled(false);
    view.SetTop(ToolBar->Height());
    if (!RestorePlacement(LayerPanelHost().config)) ResetPosition();
    // Runs after the placement, since the layout depends on the final client size.
    FormResize(this);
}

void TFormNavi::ResetPosition() {
    TForm* main = Application().MainForm();
    int32_t left = Left(), top = Top();
    if (main && main != this) {
        // Leaves the right edge 2 pixels inside the main window's: with a left of 100 and a width
        // of 1000 this gives 868, and 868 + 230 is 1098 against 1100.
        left = main->Left() + main->Width() - 230 - 2;
        top = main->Top();
    }
    if (LayerPanelHost().clampBelowMenuBar) top = LayerPanelHost().clampBelowMenuBar(top);
    SetBounds(left, top, 230, 200);
    ShowPlaced();
}

void TFormNavi::SavePlacement() {
    StorePlacement(LayerPanelHost().config);
}

void TFormNavi::FormResize(TObject*) {
    TMDIChild* child = LayerHostActiveChild();
    // A hidden bar takes no room, so the picture then starts at 0. This must precede Layout, which
    // is not passed the bar's height.
    view.SetTop(ToolBar->Visible() ? ToolBar->Height() : 0);
    view.Layout(child ? &child->view : nullptr, ClientWidth(), ClientHeight() - StatusBar->Height(),
                LayerHostNaviHighQuality());
    DrawView();
    UpdateControls();
    StatusBar->SetPanelWidth(0, ClientWidth() / 2);
}

void TFormNavi::DrawView() {
    if (!Visible()) return;
    TMDIChild* child = LayerHostActiveChild();
    view.Draw(this, child ? &child->view : nullptr);
}

// Without a child only the status texts are cleared; the buttons keep their last state, as
// UpdateToolBar hides their bar in that case.
void TFormNavi::UpdateControls() {
    TMDIChild* child = LayerHostActiveChild();
    if (!child) {
        StatusBar->SetPanelText(0, "");
        StatusBar->SetPanelText(1, "");
        return;
    }
    const CMangaViewInfo* info = child->view.info.get();
    // The exact comparison works because the 100% button sets the very same 1.0.
    ToolButtonZoomDefault->SetEnabled(info && info->zoom != 1.0);
    ToolButtonDefault->SetEnabled(info && (info->IsTransformed() || info->IsMirrored()));
    ToolButtonUndo->SetEnabled(child->CanUndo());
    ToolButtonRedo->SetEnabled(child->CanRedo());
    const TUndoData* undo = child->undo.PeekUndo();
    const TUndoData* redo = child->undo.PeekRedo();
    // An entry without a caption shows nothing rather than bare arrows; one named "Pen" shows "<<
    // Pen".
    StatusBar->SetPanelText(0, undo && !undo->caption.empty() ? "<< " + undo->caption : "");
    StatusBar->SetPanelText(1, redo && !redo->caption.empty() ? ">> " + redo->caption : "");
}

void TFormNavi::RefreshImage() {
    TMDIChild* child = LayerHostActiveChild();
    CMangaEngine* doc = child ? child->document : nullptr;
    // An empty dirty rectangle means there is nothing new to render, and a busy document is left
    // alone.
    if (!doc || doc->busy || doc->dirtyRect.IsEmpty()) return;
    // A vector layer's image and previews are brought up to date first, so that the picture is
    // rendered from the current ones.
    if (CMangaLayer* layer = doc->GetActiveLayer(); layer && layer->IsVector()) {
        CWaitCursorScope wait;
        layer->UpdateVectorImage();
        layer->UpdatePreviews();
    }
    RenderNavigatorPicture(&child->view, LayerHostNaviHighQuality());
    DrawView();
}

void TFormNavi::UpdateToolBar() {
    const bool shown = LayerHostActiveChild() != nullptr;
    if (ToolBar->Visible() != shown) {
        ToolBar->SetVisible(shown);
        // The bar's height counts in the layout, so showing or hiding it moves the picture.
        FormResize(this);
    }
    UpdateControls();
}

void TFormNavi::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    // Keeps the moves and the release coming here even when the pointer leaves the window.
    SetCapture(this);
    // 0 is left, 1 is right and 2 anything else. The value is kept until the next press, and
    // FormMouseUp goes by it instead of its own button argument.
    pressedButton = button == mbLeft ? 0 : button == mbRight ? 1 : 2;
    TMDIChild* child = LayerHostActiveChild();
    view.MouseDown(this, child, child ? &child->event : nullptr, x, y, pressedButton);
}

void TFormNavi::FormMouseMove(TObject*, TShiftState, int x, int y) {
    const uint32_t t0 = GetTimeMs();
    TMDIChild* child = LayerHostActiveChild();
    view.MouseMove(this, child, child ? &child->event : nullptr, x, y, pressedButton);
    if (!child || !view.dragging) return;
    // Only left drags are timed, and the time covers the view's whole handling of the move. The
    // unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (pressedButton == 0) AddFrameTime(int32_t(GetTimeMs() - t0));
    if (pressedButton == 1) child->UpdateCaptionAndStatus();
}

void TFormNavi::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    ReleaseCapture();
    TMDIChild* child = LayerHostActiveChild();
    view.MouseUp(this, child, child ? &child->event : nullptr);
    // Covers the redrawing of the brush views, which only a right drag asks for.
    CWaitCursorScope wait;
    if (pressedButton == 1 && LayerPanelHost().redrawBrushViews) LayerPanelHost().redrawBrushViews();
    ClearFrameTime();
    UpdateControls();
}

void TFormNavi::AddFrameTime(int32_t ms) {
    // The mask makes the array a ring of eight: after slot 7 comes slot 0, overwriting the oldest
    // time.
    framePosition = (framePosition + 1) & 7;
    frameTimes[framePosition] = ms;
    int32_t sum = 0;
    for (int32_t t : frameTimes) sum += t;
    // The divisor is fixed, so slots not yet filled count as 0. Eight frames of 20 ms give 20 ms
    // and 50 fps.
    const int32_t average = sum / 8;
    // A sum below 8 ms rounds down to 0, which would divide by zero in the frame rate; the status
    // bar is then left as it is.
    if (average == 0) return;
    StatusBar->SetSimplePanel(true);
    StatusBar->SetSimpleText(IntToString(average) + " [ms] / " + IntToString(1000 / average) + " [fps] ");
}

// Switching simple mode off brings back the undo and redo panels. The ring itself is not emptied,
// so the next drag averages on from the earlier times.
void TFormNavi::ClearFrameTime() {
    StatusBar->SetSimpleText("");
    StatusBar->SetSimplePanel(false);
}

}  // namespace tavu
