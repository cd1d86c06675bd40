/*
 * Runs one document window: it builds the controls, owns the document and passes mouse, key and
 * zoom input to the event controller. The controller answers with event flags, which ApplyFlags
 * joins with those the document raised and hands to the host, so that the surrounding windows
 * follow. FormCreate makes an empty document and binds it to the view, SetDocument replaces it,
 * and FormDestroy unbinds and deletes it. Press, release, key and wheel handlers return at once
 * while the document is busy or a preview is open. Layout changes go through FormResize, which
 * sizes the view first and draws afterwards.
 */
#include "document_window/mdi_child.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/save_state.h"
#include "document/tool_state.h"
#include "document_window/controller_calls.h"
#include "document_window/document_window_host.h"
#include "image/image32.h"
#include "image/progress_display.h"
#include "image/rect.h"
#include "image/safe_math.h"
#include "image/size_fit.h"
#include "image/time_ms.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_panel.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/services_screen.h"
#include "support/filter_target.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

// One record for the whole program, made at the first call. Callers get a reference, so what the
// main window fills in later also reaches windows that are already open.
TDocumentWindowHost& DocumentWindowHost() {
    static TDocumentWindowHost host;
    return host;
}

// Declared outside the unnamed namespace on purpose: inside it, the name would mean a function
// local to this file and would not link to the real one.
void BuildDocumentWindowPopups(TMDIChild* window);

namespace {

using namespace platform;

// Two decimals, so 12.7 becomes "12.70". A number too long for the buffer is cut short by
// snprintf, not written past its end.
std::string FixedText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The file-name part of a path.
std::string FilePart(const std::string& path) {
    // Only '/' separates folders here: "/a/b.x" gives "b.x", and a path without a slash comes back
    // whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The picture of a turn button: most of a circle, with an arrow head where it ends, turning
// clockwise or not.
void SetTurnGlyph(TSpeedButton* button, bool clockwise) {
    constexpr double kPi = 3.14159265358979323846;
    CImage32 glyph;
    // Without memory for the picture the button simply stays without a glyph.
    if (!glyph.Resize(16, 16)) return;
    glyph.Fill(0);
    const double cx = 8, cy = 8, r = 5;
    // Turns an angle and radius around the centre into a pixel position. Y is subtracted because
    // rows count downward, and the sign on x mirrors the picture, so one list of angles serves
    // both buttons.
    auto at = [&](double degrees, double radius, double* x, double* y) {
        const double a = degrees * kPi / 180.0;
        *x = cx + (clockwise ? -1 : 1) * radius * std::cos(a);
        *y = cy - radius * std::sin(a);
    };
    double x0 = 0, y0 = 0;
    at(60, r, &x0, &y0);
    // The arc is drawn as 27 short lines of ten degrees each, every one starting where the last
    // ended.
    for (int d = 70; d <= 330; d += 10) {
        double x1 = 0, y1 = 0;
        at(d, r, &x1, &y1);
        glyph.DrawLine(x0, y0, x1, y1, 0xFF000000u, 255);
        x0 = x1;
        y0 = y1;
    }
    // The head at the start of the arc points along the turn.
    double hx = 0, hy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    at(60, r, &hx, &hy);
    at(95, r + 3, &ax, &ay);
    at(95, r - 3, &bx, &by);
    glyph.DrawLine(hx, hy, ax, ay, 0xFF000000u, 255);
    glyph.DrawLine(hx, hy, bx, by, 0xFF000000u, 255);
    button->SetGlyph(glyph.pixels, glyph.width, glyph.height);
}

}  // namespace

namespace {

// Taken and advanced by the constructor. It starts at 1, so the first window does not get 0.
uint64_t gNextSerial = 1;

// Used both for laying out the bars and for the size estimate in FirstShowBytes, so the two stay
// in step.
constexpr int32_t kScrollBarWidth = 19, kScrollBarHeight = 18;

// What a document window's frame, bars and status line leave out of its view, each way, as the
// last window laid out found it; before any, the scroll bars alone.
int32_t gViewInsetX = kScrollBarWidth, gViewInsetY = kScrollBarHeight;

}  // namespace

// Tells which serial the next window will get, without using it up.
uint64_t TMDIChild::NextSerial() { return gNextSerial; }

// Only builds the controls and connects the handlers. The document does not exist until FormCreate
// runs, so whatever may be called before that has to cope with a null document.
TMDIChild::TMDIChild() : TForm("TMDIChild", TFormStyle::MDIChild), serial(gNextSerial++) {
    SetClientSize(553, 376);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    for (int w : {80, 110, 110, 60, 50}) StatusBar->AddPanel(w);
    PanelTransform = new TPanel(this, "PanelTransform");
    PanelTransform->SetAlign(TAlign::Bottom);
    PanelTransform->SetHeight(36);
    // Hidden until a free transform needs it. ResizeView takes its height off the view only while
    // it is visible.
    PanelTransform->SetVisible(false);
    LabelTransform = new TLabel(PanelTransform, "LabelTransform");
    LabelTransform->SetCaption(Utf8ToSjis("選択領域の回転・拡縮・移動"));
    LabelTransform->SetBounds(8, 11, 170, 14);
    SpeedButtonLeft = new TSpeedButton(PanelTransform, "SpeedButtonLeft");
    SpeedButtonLeft->SetBounds(184, 6, 25, 25);
    SetTurnGlyph(SpeedButtonLeft, false);
    SpeedButtonRight = new TSpeedButton(PanelTransform, "SpeedButtonRight");
    SpeedButtonRight->SetBounds(210, 6, 25, 25);
    SetTurnGlyph(SpeedButtonRight, true);
    BitBtnOk = new TBitBtn(PanelTransform, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetCaption(Utf8ToSjis("適用"));
    BitBtnOk->SetBounds(244, 6, 75, 25);
    BitBtnCancel = new TBitBtn(PanelTransform, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(324, 6, 75, 25);
    CheckBoxFilter = new TCheckBox(PanelTransform, "CheckBoxFilter");
    CheckBoxFilter->SetCaption(Utf8ToSjis("フィルタリング"));
    CheckBoxFilter->SetBounds(406, 10, 100, 17);
    CheckBoxFilter->SetChecked(true);
    ScrollBarX = new TScrollBar(this, "ScrollBarX", false);
    ScrollBarX->SetAlign(TAlign::Bottom);
    ScrollBarX->SetHeight(kScrollBarHeight);
    ScrollBarX->SetTabStop(false);
    ScrollBarY = new TScrollBar(this, "ScrollBarY", true);
    ScrollBarY->SetAlign(TAlign::Right);
    ScrollBarY->SetWidth(kScrollBarWidth);
    ScrollBarY->SetTabStop(false);
    // Unlike the window's design, the bars are enabled, so the user can drag the canvas with them.
    ScrollBarX->OnScroll = [this](TObject* s, TScrollCode c, int& p) { ScrollBarXScroll(s, c, p); };
    ScrollBarY->OnScroll = [this](TObject* s, TScrollCode c, int& p) { ScrollBarYScroll(s, c, p); };
    BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
    BitBtnCancel->OnClick = [this](TObject* s) { BitBtnCancelClick(s); };
    SpeedButtonLeft->OnClick = [this](TObject* s) { SpeedButtonLeftClick(s); };
    SpeedButtonRight->OnClick = [this](TObject* s) { SpeedButtonRightClick(s); };

    PopupMenu = new TPopupMenu(this, "PopupMenu");
    PopupMenuBrush = new TPopupMenu(this, "PopupMenuBrush");
    PopupMenuShape = new TPopupMenu(this, "PopupMenuShape");
    PopupMenuDiv = new TPopupMenu(this, "PopupMenuDiv");

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
    OnMouseWheelDown = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelDown(s, sh, p, h); };
    OnMouseWheelUp = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelUp(s, sh, p, h); };
}

// FormDestroy normally has deleted the document and cleared the pointer already, which makes this
// delete do nothing; it matters for a window that goes away without that event.
TMDIChild::~TMDIChild() {
    delete document;
    document = nullptr;
}

void TMDIChild::FormCreate(TObject*) {
    TDocumentWindowHost& host = DocumentWindowHost();
    SetImeEnabled(false);
    // 7 is wheel, key-down and key-up together (1 + 2 + 4), so shortcuts and wheel zoom still
    // reach the form after the user clicks the check box.
    hook.Hook(this, CheckBoxFilter, 7);
    pointerInView = false;
    document = new CMangaEngine(host.align, host.settings);
    view.SetDocument(document);
    // The bars must be set before the FormResize below: the view skips its scroll ranges and
    // positions while either pointer is null.
    view.hScrollBar = ScrollBarX;
    view.vScrollBar = ScrollBarY;
    // The controller has to be attached before the first layout too, since the status line asks it
    // for its texts.
    event.Attach(&view, nullptr, &undo, host.paintState, host.tablet, &analyzer);
    event.SetSettingsFolder(host.settingsFolder);
    // Cascade: each further window 25 pixels right of and below the one before, within the place
    // new windows are given (beside the tool windows): it gives up the width and height it moved by,
    // so it never reaches under them, and once that would leave less than half of the place the
    // cascade starts again at its corner.
    TForm* frame = nullptr;
    for (TForm* f : LiveForms()) {
        if (f->FormStyle() == TFormStyle::MDIForm) frame = f;
    }
    // The count is taken to include this window, so the first one gets offset 0. Without a main
    // form the window is placed as if it were the first.
    const int n = frame ? std::max(1, frame->MDIChildCount()) : 1;
    // With the default place of 550 by 550 this is 275 / 25 + 1 = 12 steps. The twelfth window is
    // moved by 275 and keeps 275 pixels, exactly half; the thirteenth starts at the corner again.
    const int steps = std::max(1, std::min(host.childWidth, host.childHeight) / 2 / 25 + 1);
    const int offset = (n - 1) % steps * 25;
    SetBounds(host.childLeft + offset, host.childTop + offset, host.childWidth - offset, host.childHeight - offset);
    FormResize(this);
    BuildDocumentWindowPopups(this);
}

// Closing frees the window. The lock is released here because it goes by the document's name,
// which is gone once FormDestroy has run.
void TMDIChild::FormClose(TObject*, TCloseAction& action) {
    action = TCloseAction::Free;
    const TLockSettings& locks = DocumentWindowHost().lockSettings;
    if (locks.fileLock && document) UnlockDocument(locks, document->GetName());
}

void TMDIChild::FormCloseQuery(TObject*, bool& canClose) {
    TDocumentWindowHost& host = DocumentWindowHost();
    // An open transform is given up first, so the lifted pixels are back in the layer before the
    // document is compared with its saved state or written.
    if (view.transformActive) CancelTransform();
    if (InPreview() || IsBusy() || (host.progressVisible && host.progressVisible())) {
        canClose = false;
        return;
    }
    // Asked whenever the document differs from what was last saved, whether or not steps remain
    // in the history (a change that could not be recorded counts too).
    if (!document || !DocumentDiffersFromSaved(*document, undo)) return;
    const std::string name = document->GetName();
    const uint8_t answer =
        ShowMessageBox(this, GetMessageText(87) + "\n\n" + name, kMessageIconQuestion, kMessageButtonsYesNoCancel);
    if (answer == kMessageAnswerCancel) {
        canClose = false;
    } else if (answer == kMessageAnswerNo) {
        canClose = true;
    } else if (answer == kMessageAnswerYes) {
        // Refused beforehand, so that a save that throws leaves the window open. Only a save that
        // reports success lets it close; a cancelled Save As dialog does not.
        canClose = false;
        // "Untitled" marks a document without a file, so a path has to be asked for first.
        const bool saved = name == "Untitled" ? SaveAs() : SaveToFile(name);
        canClose = saved;
    }
}

void TMDIChild::FormDestroy(TObject*) {
    // A paste must not take its origin from a document that no longer exists, nor from a new one
    // that happens to take its place in memory.
    if (document && document->system && document->system->copySource == document) {
        document->system->copySource = nullptr;
    }
    // The view lets go of the document before it is deleted, so it never holds a dangling pointer.
    view.SetDocument(nullptr);
    delete document;
    document = nullptr;
}

// Takes ownership of doc and deletes the old document, after the view has moved to the new one.
// Passing the current document again does nothing; without that check it would be deleted while
// still in use.
void TMDIChild::SetDocument(CMangaEngine* doc) {
    if (doc == document) return;
    view.SetDocument(doc);
    delete document;
    document = doc;
}

bool TMDIChild::IsBusy() const {
    return document && document->busy;
}

// The common way out for event flags. A call with 0 is still useful: it delivers what the document
// has raised by itself. When nothing is set on either side the host is not called.
void TMDIChild::ApplyFlags(uint32_t flags) {
    // What the document's changes raised goes out with the rest, whichever road the change took.
    if (document) flags |= document->TakeRaisedEvents();
    TDocumentWindowHost& host = DocumentWindowHost();
    if (flags && host.applyEventFlags) host.applyEventFlags(flags);
}

void TMDIChild::RedrawCanvas() {
    if (!document || IsBusy()) return;
    view.Redraw(this, true, false, false);
    UpdateCaptionAndStatus();
    // A command ends by showing its change: the windows that the change made stale follow.
    ApplyFlags(0);
}

// True only under a host that asks for it, and only until viewReady is set; otherwise a new window
// draws from the start.
bool TMDIChild::WaitsForDocument() const {
    return !viewReady && DocumentWindowHost().drawnOnceReady;
}

// Keeps the toolkit from treating a waiting window as one that draws itself, in step with the
// early return in FormPaint.
bool TMDIChild::DrawsWhenPainted() const {
    return !WaitsForDocument() && TForm::DrawsWhenPainted();
}

void TMDIChild::FormPaint(TObject*) {
    // The empty document it was made with is never shown.
    if (!document || WaitsForDocument()) return;
    view.PresentWithoutComposite(this);
    UpdateCaptionAndStatus();
}

// Besides the resize event, this is called directly whenever the room for the view or its zoom has
// changed, as when the transform panel hides. The view must have its new size before anything is
// drawn.
void TMDIChild::FormResize(TObject*) {
    if (!document || IsBusy()) return;
    ResizeView();
    if (WaitsForDocument()) {
        // Not drawn yet; its status bar speaks of what it holds already.
        UpdateCaptionAndStatus();
        return;
    }
    RedrawCanvas();
    ApplyFlags(kEventNaviRedraw);
}

// The view gets what the visible bars, the status line and the open transform panel leave. At
// least one pixel remains each way, so a window shrunk to its frame never yields an empty or
// negative size.
void TMDIChild::ResizeView() {
    if (!document || IsBusy()) return;
    const int w = ClientWidth() - (ScrollBarY->Visible() ? ScrollBarY->Width() : 0);
    int h = ClientHeight() - (ScrollBarX->Visible() ? ScrollBarX->Height() : 0) - StatusBar->Height();
    if (PanelTransform->Visible()) h -= PanelTransform->Height();
    view.SetViewSize(std::max(1, w), std::max(1, h));
    // The insets are kept for FirstShowBytes. The transform panel is left out because a new window
    // opens without it, and a layout where the view is not smaller than the frame would give
    // useless insets.
    if (!PanelTransform->Visible() && Width() > w && Height() > h) {
        gViewInsetX = Width() - w;
        gViewInsetY = Height() - h;
    }
}

// Estimates the memory that opening a window of this frame size takes, before the window exists:
// the view's pictures, a window surface of four bytes per pixel, and the controls.
int64_t TMDIChild::FirstShowBytes(int32_t frameWidth, int32_t frameHeight) {
    // The window's controls (rulers, bars, status line) and the toolkit's records of them: some
    // 0.5 to 1 MB, whatever the window's size.
    constexpr int64_t kControlsBytes = int64_t(1) << 20;
    // Before any window was laid out, a 550 by 550 frame gives a view of 531 by 532. The surface
    // adds the bars again and comes to 550 * 550 * 4 = 1,210,000 bytes.
    const int32_t w = std::max(frameWidth - gViewInsetX, 1), h = std::max(frameHeight - gViewInsetY, 1);
    const int64_t surface = int64_t(w + kScrollBarWidth) * (h + kScrollBarHeight) * 4;
    return CMangaView::ShownPicturesBytes(w, h) + surface + kControlsBytes;
}

// The tool hint is made anew first, because the status texts are then read from the same
// controller.
void TMDIChild::RemakeStatusTexts() {
    if (!document || !view.info) return;
    event.BuildToolHint();
    UpdateCaptionAndStatus();
}

// Runs on every mouse move, so the caption and the window's own panels are set only when their
// text differs.
void TMDIChild::UpdateCaptionAndStatus() {
    if (!document || !view.info) return;
    // Cut, not rounded: a zoom of 0.6667 shows as 66%.
    const std::string p = std::to_string(int64_t(std::trunc(view.info->zoom * 100.0)));
    const std::string name = document->GetName();
    std::string title = name;
    // A saved document shows its file name and then the full path, as in "b.x - /a/b.x ( 50% )".
    if (name != "Untitled") title = FilePart(name) + " - " + name;
    const std::string caption = title + " ( " + p + "% )";
    if (Caption() != caption) SetCaption(caption);

    auto setPanel = [this](int i, const std::string& text) {
        if (StatusBar->PanelText(i) != text) StatusBar->SetPanelText(i, text);
    };
    std::string zoomText = p + "%";
    if (view.info->IsMirrored()) zoomText += GetMessageText(76);
    else zoomText += view.IsBitmapPriority() ? " B" : " V";
    setPanel(0, zoomText);
    setPanel(1, std::to_string(document->width) + " * " + std::to_string(document->height) + " pixel");
    const double dpi = document->dpi;
    // Pixels to centimetres by way of inches: 6000 pixels at 600 dpi are 25.40 cm. A resolution of
    // 0 would divide by zero, so the size is then shown as 0.00.
    const double cmW = dpi != 0 ? document->width * 2.54 / dpi : 0.0;
    const double cmH = dpi != 0 ? document->height * 2.54 / dpi : 0.0;
    setPanel(2, FixedText(cmW) + " * " + FixedText(cmH) + " cm");
    setPanel(3, std::to_string(int64_t(dpi)) + "dpi");
    setPanel(4, controller::StatusText(event, 0));
    TDocumentWindowHost& host = DocumentWindowHost();
    if (host.setMainStatus) {
        host.setMainStatus(0, controller::StatusText(event, 1));
        host.setMainStatus(1, controller::StatusText(event, 2));
    }
}

void TMDIChild::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (IsBusy() || InPreview()) return;
    // 0 is the left button, 1 the right and 2 any other. The move and release handlers pass this
    // value on to the controller.
    buttonState = button == mbLeft ? 0 : button == mbRight ? 1 : 2;
    if (buttonState == 2) middlePressTime = GetTimeMs();
    pressX = x;
    pressY = y;
    lastMouseX_ = x;
    lastMouseY_ = y;
    ApplyFlags(controller::MouseDown(event, this, buttonState, x, y));
    UpdateCaptionAndStatus();
    SetCanvasCursor(controller::ChooseCursor(event));
}

void TMDIChild::FormMouseMove(TObject*, TShiftState, int x, int y) {
    // Kept for the wheel, whose zoom takes the point under the pointer from here.
    lastMouseX_ = x;
    lastMouseY_ = y;
    SetCanvasCursor(controller::ChooseCursor(event));
    ApplyFlags(controller::MouseMove(event, this, buttonState, x, y));
    UpdateCaptionAndStatus();
    TrackPointer();
}

void TMDIChild::FormMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (IsBusy() || InPreview()) return;
    if (PanelTransform->Visible()) BitBtnOk->SetEnabled(view.IsTransformPreviewChanged());
    ApplyFlags(controller::MouseUp(event, this, buttonState, x, y));
    PopupOnRelease(x, y);
    // The text tool puts a text object where a left press and its release both found room for one.
    if (TDocumentWindowHost& host = DocumentWindowHost(); host.addTextAt && button == mbLeft) {
        // The press point comes from the controller and the release point from this event. Both
        // are cut to whole canvas pixels, and the object goes to the release point.
        double cx = 0, cy = 0;
        view.WindowToCanvas(x, y, &cx, &cy);
        const int32_t px = TruncToInt32(event.pressCanvas.x), py = TruncToInt32(event.pressCanvas.y);
        const int32_t rx = TruncToInt32(cx), ry = TruncToInt32(cy);
        if (event.CanPlaceTextAt(px, py) && event.CanPlaceTextAt(rx, ry)) host.addTextAt(rx, ry);
    }
    UpdateCaptionAndStatus();
    SetCanvasCursor(controller::ChooseCursor(event));
}

void TMDIChild::FormDblClick(TObject*) {
    if (IsBusy() || InPreview()) return;
    ApplyFlags(controller::DoubleClick(event, this));
    // A double click on a text object with the text tool opens its properties.
    int32_t index = -1;
    // The index is filled in by the pick, so the host is asked only when the press really met a
    // text object.
    if (TDocumentWindowHost& host = DocumentWindowHost(); host.editObject && event.PickTextObjectAtPress(&index)) {
        host.editObject(index);
    }
}

void TMDIChild::FormKeyDown(TObject*, uint16_t& key, TShiftState) {
    if (IsBusy() || InPreview()) return;
    // On key-down only key 18 is timed; on key-up the time is taken for whichever key was
    // released.
    if (key == 18) lastKeyTime = GetTimeMs();
    ApplyFlags(event.KeyDown(this, key));
    UpdateCaptionAndStatus();
    SetCanvasCursor(controller::ChooseCursor(event));
}

void TMDIChild::FormKeyUp(TObject*, uint16_t& key, TShiftState) {
    if (IsBusy() || InPreview()) return;
    const int32_t cursor = BeginWaitCursor();
    lastKeyTime = GetTimeMs();
    ApplyFlags(event.KeyUp(this, key));
    UpdateCaptionAndStatus();
    // The wait cursor goes first, so that the cursor chosen for the canvas is the one that stays.
    RestoreCursor(cursor);
    SetCanvasCursor(controller::ChooseCursor(event));
}

void TMDIChild::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool&) {
    if (IsBusy() || InPreview()) return;
    // The wheel can also arrive with the pointer outside the view, for instance over the hooked
    // check box. The last mouse position is then no useful anchor, and the zoom goes by the
    // centre.
    ZoomIn(!pointerInView);
}

void TMDIChild::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool&) {
    if (IsBusy() || InPreview()) return;
    ZoomOut(!pointerInView);
}

// The controller does the zooming; the caption shows the new percentage before the flags send the
// other windows after it. ZoomOut and SetZoom keep the same order.
void TMDIChild::ZoomIn(bool atCentre) {
    const int32_t cursor = BeginWaitCursor();
    const uint32_t flags = controller::ZoomIn(event, this, atCentre, lastMouseX_, lastMouseY_);
    UpdateCaptionAndStatus();
    ApplyFlags(flags);
    RestoreCursor(cursor);
}

void TMDIChild::ZoomOut(bool atCentre) {
    const int32_t cursor = BeginWaitCursor();
    const uint32_t flags = controller::ZoomOut(event, this, atCentre, lastMouseX_, lastMouseY_);
    UpdateCaptionAndStatus();
    ApplyFlags(flags);
    RestoreCursor(cursor);
}

// The zoom is a factor, not a percentage: 1.0 shows as 100%.
void TMDIChild::SetZoom(double zoom) {
    const int32_t cursor = BeginWaitCursor();
    const uint32_t flags = controller::SetZoom(event, this, zoom);
    UpdateCaptionAndStatus();
    ApplyFlags(flags);
    RestoreCursor(cursor);
}

// Picks the zoom at which the whole canvas, turned as it is now, fits in the view, and centres it
// there.
void TMDIChild::FitToWindow() {
    if (!document || !view.info) return;
    const int32_t cursor = BeginWaitCursor();
    const bool rulers = view.Settings().rulerShow != 0;
    double w = view.GetWidth();
    double h = view.GetHeight();
    // Each ruler takes 20 pixels from one side. The shift by 10 further down moves the centred
    // canvas to the middle of what is left.
    if (rulers) {
        w -= 20;
        h -= 20;
    }
    // Too little room to fit anything sensible, so zoom and offset stay as they were.
    if (w < 10 || h < 10) {
        RestoreCursor(cursor);
        return;
    }
    double cw = document->width;
    double ch = document->height;
    // A turned canvas needs the box around its corners, which is larger than the canvas itself;
    // the extra 1 before the cut covers a broken pixel.
    if (view.info->angle != 0) {
        NRECT r;
        r.Set(0, 0, document->width, document->height);
        double rw = 0, rh = 0;
        GetRotatedExtent(r, view.info->angle, &rw, &rh);
        cw = std::trunc(rw + 1.0);
        ch = std::trunc(rh + 1.0);
    }
    // The tighter direction decides. A view of 520 by 420 with rulers leaves 500 by 400; a canvas
    // of 1000 by 1000 gives min(0.5, 0.4) = 0.4, and the 0.99 leaves a narrow margin at 0.396.
    const double z = std::min(w / std::max(1.0, cw), h / std::max(1.0, ch));
    view.info->SetZoomClamped(z * 0.99);
    view.CenterDocument();
    if (rulers) view.info->AddOffset(10.0, 10.0);
    FormResize(this);
    TDocumentWindowHost& host = DocumentWindowHost();
    if (host.redrawNavigator) host.redrawNavigator();
    RestoreCursor(cursor);
}

// Maps the controller's cursor codes 0 to 64 to the toolkit's cursor numbers: code 1 gives 5 and
// code 64 gives 66. Larger codes fall back to 0, and negative numbers in the table are valid
// results.
int TMDIChild::CursorForCode(uint8_t code) {
    static const int16_t kMap[65] = {
        0,  5,  52, 57, 53, 0,  15, 16, 29, 0,  6,  0,  8,  9,  10, 12, 13, 14, 11, 17, 18, 0 - 18,
        19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33, -11, 34, 35, 36, 37, 38, 39, 40, 41, 42,
        43, 44, 45, 46, 47, 48, 49, 50, 51, 54, 55, -4, 56, 58, 0,  0,  0,  0,  66};
    return code < 65 ? kMap[code] : 0;
}

void TMDIChild::SetCanvasCursor(uint8_t code) {
    const int id = CursorForCode(code);
    if (Cursor() != id) SetCursor(id);
}

void TMDIChild::TrackPointer() {
    const TPoint p = ScreenToClient(GetCursorPos());
    const int32_t vw = view.GetWidth();
    const int32_t vh = view.GetHeight();
    // A border of two pixels counts as outside: in a view 531 wide, x from 2 to 528 is inside.
    const bool inside = p.x >= 2 && p.x < 2 + (vw - 4) && p.y >= 2 && p.y < 2 + (vh - 4);
    // The work below is done only when the pointer crosses the edge, not on each move.
    if (inside != pointerInView) {
        // Pen packets queued while the pointer crossed the edge belong to no stroke.
        CTablet* tablet = DocumentWindowHost().tablet;
        if (tablet && !controller::IsBusy(event)) tablet->FlushQueue();
        if (view.cursorVisible && !controller::IsBusy(event)) view.Redraw(this, true, false, false);
        view.SetCursorEnabled(inside);
    }
    pointerInView = inside;
}

// Besides a recorded step, this needs the controller at rest: a step taken back during a stroke,
// or while points are still pending, would change the layer under it.
bool TMDIChild::CanUndo() {
    return undo.HasUndo() && !controller::IsBusy(event) && !controller::HasPendingPoints(event);
}

bool TMDIChild::CanRedo() {
    return undo.HasRedo() && !controller::IsBusy(event) && !controller::HasPendingPoints(event);
}

void TMDIChild::GetFilterPreviewArea(TFilterTarget& target) {
    target.rect = view.GetPreviewLayerRect();
    CMangaSelect* select = document ? document->GetActiveSelect() : nullptr;
    // The mask is lent by the view, not copied for the target. It is null when there is no
    // document or when the active selection holds no tiles.
    target.mask = select && select->mask.HasTiles() ? view.previewMask : nullptr;
    view.GetPreviewLayerOffset(&target.offsetX, &target.offsetY);
}

// The view works out its move from the difference between the bars and the positions its offset
// shows. If it shows 531 and the bar is dragged to 551, the offset falls by 20.
void TMDIChild::ScrollBarXScroll(TObject* sender, TScrollCode, int& scrollPos) {
    // The bar reports the position it is moving to before it takes it; the view follows that one,
    // not the one it leaves.
    if (auto* bar = dynamic_cast<TScrollBar*>(sender)) bar->SetPosition(scrollPos);
    view.ScrollBarsChanged();
    RedrawCanvas();
    TDocumentWindowHost& host = DocumentWindowHost();
    if (host.redrawNavigator) host.redrawNavigator();
}

void TMDIChild::ScrollBarYScroll(TObject* sender, TScrollCode code, int& pos) {
    // Both bars can share one handler, because the sender tells which bar takes the position and
    // ScrollBarsChanged reads both.
    ScrollBarXScroll(sender, code, pos);
}

bool TMDIChild::SaveToFile(const std::string& path) {
    // The namespace must be named: inside the class, the plain name finds this member, which hides
    // the free function.
    return tavu::SaveToFile(this, path);
}

// Starts in the folder of the document's own file: "/a/b/c.x" gives "/a/b". For an untitled
// document the folder stays empty.
bool TMDIChild::SaveAs() {
    std::string folder;
    if (document && document->GetName() != "Untitled") {
        const std::string name = document->GetName();
        const size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) folder = name.substr(0, slash);
    }
    return SaveAsInFolder(folder);
}

bool TMDIChild::SaveAsInFolder(const std::string& folder) {
    return tavu::SaveAsInFolder(this, folder, DocumentWindowHost().lastSaveFile);
}

TNativeSaveSettings TMDIChild::GetNativeSaveSettings() {
    return DocumentWindowHost().saveSettings;
}

TLockSettings TMDIChild::GetLockSettings() {
    return DocumentWindowHost().lockSettings;
}

void TMDIChild::ProgressBegin() {
    tavu::ProgressBegin(false);
}

void TMDIChild::ProgressEnd() {
    tavu::ProgressEnd();
}

void TMDIChild::DocumentSaved(const std::string& path) {
    TDocumentWindowHost& host = DocumentWindowHost();
    if (host.documentSaved) host.documentSaved(path);
    // Save As may have given the document a new name, which the caption has to show.
    UpdateCaptionAndStatus();
}

void TMDIChild::BitBtnOkClick(TObject*) {
    ApplyTransform();
}

void TMDIChild::BitBtnCancelClick(TObject*) {
    CancelTransform();
}

void TMDIChild::SpeedButtonLeftClick(TObject*) {
    StepTransformAngle(false);
}

void TMDIChild::SpeedButtonRightClick(TObject*) {
    StepTransformAngle(true);
}

// Closes the panel and ends the transform without committing anything or putting pixels back;
// ApplyTransform and CancelTransform do that. The panel is hidden before the layout, so the view
// gets its height back.
void TMDIChild::EndTransform() {
    PanelTransform->SetVisible(false);
    view.EndFreeTransform();
    FormResize(this);
}

void TMDIChild::ApplyTransform() {
    PanelTransform->SetVisible(false);
    CWaitCursorScope wait;
    // The controller commits the preview into the layer (or puts an unchanged one back).
    uint32_t flags = 0;
    try {
        flags = event.CmdLayerTransform(this, CheckBoxFilter->Checked());
    } catch (...) {
        // A transform that could not be drawn (memory ran out) ends as a cancelled one: the lifted
        // pixels go back, and the command's step, if it made one, is taken back by its scope.
        try {
            view.RestoreTransformSource();
        } catch (...) {
            // The step recorded before the drawing holds the layer as it was.
        }
        view.EndFreeTransform();
        throw;
    }
    FormResize(this);
    // The layer list is refreshed whatever the command answered.
    ApplyFlags(flags | kEventLayerList);
}

void TMDIChild::CancelTransform() {
    PanelTransform->SetVisible(false);
    const int32_t cursor = BeginWaitCursor();
    // The lifted pixels must go back before the transform ends.
    view.RestoreTransformSource();
    view.EndFreeTransform();
    FormResize(this);
    ApplyFlags(kEventLayerList);
    RestoreCursor(cursor);
}

// Goes to the next multiple of 90 degrees in the given direction, even from a position between
// two: from 30, clockwise gives 90 and the other way 0. From 0 they give 90 and -90.
void TMDIChild::StepTransformAngle(bool clockwise) {
    const double a = std::trunc(view.GetTransformAngle() * 180.0 / M_PI);
    double next;
    if (clockwise) next = (std::floor(a / 90.0) + 1.0) * 90.0;
    else next = (std::ceil(a / 90.0) - 1.0) * 90.0;
    view.SetTransformAngle(next * M_PI / 180.0);
    // The turn may have brought the preview back to where it started, and then there is nothing to
    // apply.
    BitBtnOk->SetEnabled(view.IsTransformPreviewChanged());
    FormResize(this);
}

}  // namespace tavu
