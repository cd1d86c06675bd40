/*
 * Shows and changes the size, minimum width and opacity of the brush that the paint state's stroke
 * points to. FollowCurrentBrush chooses that brush and loads the sliders, and the other methods
 * read it back from the stroke. Mouse events go to the view first, then Redraw updates the status
 * text for a dragged slider and paints. The canvas and the brush window are reached through the
 * panel host. FormCreate must hand the icons to the view before the sliders can be drawn with
 * them.
 */
#include "panels/brushes/form_brush_control.h"

#include <cmath>
#include <cstdio>

#include "document/manga_control.h"
#include "document/tool_state.h"
#include "image/safe_math.h"
#include "image/time_ms.h"
#include "panels/brushes/form_brush_control_texts.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_image.h"
#include "platform/forms_status_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Set by the constructor and cleared by the destructor, so it is null while no such window exists.
TFormBrushControl* FormBrushControl = nullptr;

namespace {

constexpr const char* kBrushControlWindowSection = "BrushControlWindow";

// The value with exactly that many decimals, as a fixed-format number prints it.
std::string RealToFixedString(double value, int decimals) {
    // Longer text is cut to 63 characters and the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The icons of the three sliders and the two option pictures.
void DrawIcon(int32_t kind, CImage32* image) {
    image->Fill(0xFFE0E0E0);
    switch (kind) {
        case 0:  // size: a large and a small disc
            image->FillRect(2, 5, 6, 6, 0xFF000000);
            image->FillRect(10, 7, 3, 3, 0xFF000000);
            break;
        case 1:  // minimum width: a tapering wedge
            // The wedge stays centred on row 7: at x = 4 it starts at row 6 and is 3 high, at x =
            // 13 it starts at row 4 and is 7 high.
            for (int x = 1; x < 14; ++x) image->FillRect(x, 7 - x / 4, 1, 1 + 2 * (x / 4), 0xFF000000);
            break;
        case 2:  // opacity: black to white
            // Multiplying by 0x010101 puts the same grey into all three colour bytes. It runs from
            // 18 at x = 1 to 234 at x = 13, so no byte overflows into its neighbour.
            for (int x = 1; x < 14; ++x) image->FillRect(x, 3, 1, 9, 0xFF000000u | uint32_t(x * 18) * 0x010101u);
            break;
        default: {  // check boxes, 3 off and 4 on
            image->FillRect(4, 2, 11, 11, 0xFFFFFFFF);
            image->DrawRectOutline(4, 2, 11, 11, 0xFF000000, 255);
            if (kind == 4) {
                image->DrawLine(6, 7, 8, 10, 0xFF000000, 255);
                image->DrawLine(8, 10, 13, 4, 0xFF000000, 255);
            }
            break;
        }
    }
}

TImage* MakePicture(TForm* form, const char* name, int32_t kind, int32_t w, int32_t h) {
    TImage* image = new TImage(form, name);
    CImage32 picture(w, h);
    DrawIcon(kind, &picture);
    image->SetPicture(picture.pixels, w, h);
    image->SetBounds(0, 0, w, h);
    // The component only stores the picture; FormCreate copies it into the icons that the view
    // draws.
    image->Hide();
    return image;
}

void CopyPicture(TImage* from, CImageView* to) {
    if (!to->CopyFromDC(from->Canvas()->Handle(), from->PictureWidth(), from->PictureHeight())) return;
    // GDI does not maintain the alpha byte, so every copied pixel is made opaque here.
    for (int32_t y = 0; y < to->height; ++y)
        for (int32_t x = 0; x < to->width; ++x) *to->GetPixelPtr(x, y) |= 0xFF000000u;
}

}  // namespace

TFormBrushControl::TFormBrushControl()
    : TToolWindow("TFormBrushControl", TBorderStyle::ToolWindow, kBrushControlWindowSection, false) {
    FormBrushControl = this;
    SetCaption(Sjis(u8"ブラシコントロール"));
    SetFont(Sjis(u8"ＭＳ Ｐゴシック"), 12);
    SetClientSize(206, 112);
    ImageBrushSize = MakePicture(this, "ImageBrushSize", 0, 15, 15);
    ImageBrushRate = MakePicture(this, "ImageBrushRate", 1, 15, 15);
    ImageBrushTrans = MakePicture(this, "ImageBrushTrans", 2, 15, 15);
    ImageBrushUnchecked = MakePicture(this, "ImageBrushUnchecked", 3, 22, 15);
    ImageBrushChecked = MakePicture(this, "ImageBrushChecked", 4, 22, 15);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);

    // The handlers are attached after the initial sizing and once the components exist, so
    // FormResize cannot run on a half-built window.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnPaint = [this](TObject*) { Redraw(); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    ForwardKeys(BrushPanelRoutes());
    ForwardWheel(BrushPanelRoutes());
}

TFormBrushControl::~TFormBrushControl() {
    // A newer window may have taken over the global pointer; then it is left alone.
    if (FormBrushControl == this) FormBrushControl = nullptr;
    // Destroying the components resizes the window; nothing of it may be drawn any more.
    OnResize = nullptr;
    OnPaint = nullptr;
    DestroyComponents();
}

void TFormBrushControl::FormCreate(TObject*) {
    SetImeEnabled(false);
    lastValue = 0;
    resetTime = 0;
    CopyPicture(ImageBrushSize, &icons[0]);
    CopyPicture(ImageBrushRate, &icons[1]);
    CopyPicture(ImageBrushTrans, &icons[2]);
    CopyPicture(ImageBrushUnchecked, &checks[0]);
    CopyPicture(ImageBrushChecked, &checks[1]);
    // The view receives the addresses of these members, so they are filled first.
    view.Setup(&icons[0], &icons[1], &icons[2], &checks[0], &checks[1], HostPaintState());
    if (!RestorePlacement(BrushPanelHost().config)) ResetPosition();
    // Fixes the outer width at 212 whatever the frame takes: a frame 6 wide leaves a client width
    // of 206. The height follows last, since UpdateHeight passes on the client width.
    SetClientWidth(212 - (Width() - ClientWidth()));
    SetWidth(212);
    UpdateHeight();
}

// Puts the window directly on top of the brush window, left edges aligned: with that one at top
// 300 and a height of 130 here, the top becomes 170. Without a brush window the bounds stay as
// they are.
void TFormBrushControl::ResetPosition() {
    if (TForm* brush = HostToolWindow("TFormBrush"))
        SetBounds(brush->Left(), brush->Top() - Height(), Width(), Height());
    ShowPlaced();
}

void TFormBrushControl::SavePlacement() {
    CConfigFile* config = BrushPanelHost().config;
    StorePlacement(config);
    if (!config) return;
    config->SetNum(kBrushControlWindowSection, "ClientWidth", ClientWidth());
    config->SetNum(kBrushControlWindowSection, "ClientHeight", ClientHeight());
}

void TFormBrushControl::UpdateHeight() {
    CMangaControl* paint = HostPaintState();
    const CBrushInfo* brush = paint ? paint->stroke.GetBrushInfo() : nullptr;
    const int32_t n = brush ? brush->options.count : 0;
    // Each brush option takes a row of 16 below the sliders. With a status bar of 19, no options
    // give 19 + 64 = 83 and three options give 19 + 65 + 48 = 132.
    SetContentSize(ClientWidth(), StatusBar->Height() + 65 + 16 * n - (n == 0 ? 1 : 0));
}

void TFormBrushControl::FollowCurrentBrush() {
    CMangaControl* paint = HostPaintState();
    if (!paint) return;
    const TToolState& tool = GetCurrentTool();
    CBrushInfo* brush = paint->GetBrushInfo();
    // Brush tools 3 and 2 paint with fixed entries of the paint state, not with the brush chosen
    // in the brush window.
    if (tool.group == TToolState::kBrush && tool.brushTool == 3) brush = &paint->brushes[1];
    if (tool.group == TToolState::kBrush && tool.brushTool == 2) brush = &paint->brushes[2];
    paint->stroke.SetBrushInfo(brush);
    if (!brush) return;
    // The lower limit is set before the value, so the new size is not held against the limit of
    // the previous brush.
    view.sizeSlider.SetLowerLimit(brush->MinSize());
    view.sizeSlider.SetValue(0, brush->size);
    view.rateSlider.SetLowerLimit(brush->MinMinR());
    view.rateSlider.SetValue(0, brush->minR);
    view.alphaSlider.SetValue(0, brush->alpha);
    UpdateHeight();
}

void TFormBrushControl::SyncSizeSlider() {
    CMangaControl* paint = HostPaintState();
    if (paint && paint->stroke.GetBrushInfo()) view.sizeSlider.SetValue(0, paint->stroke.GetBrushInfo()->size);
    FormResize(this);
    ShowValueStatus(0);
}

void TFormBrushControl::ShowValueStatus(int32_t value) {
    CMangaControl* paint = HostPaintState();
    const CBrushInfo* brush = paint ? paint->stroke.GetBrushInfo() : nullptr;
    if (!brush) return;
    std::string text;
    if (value == 0) {
        text = GetMessageText(108) + ": " + RealToFixedString(brush->size, 1) + " [pixel]";
        // The length in millimetres needs a document for its resolution: 12 pixels at 600 dpi give
        // 12 * 25.4 / 600 = 0.508, shown as 0.51.
        if (HostActiveDocument())
            text += " / " + RealToFixedString(brush->size * 25.4 / HostActiveDpi(), 2) + " [mm]";
    } else if (value == 1) {
        text = GetMessageText(109) + ": " + IntToString(int32_t(RoundHalfAway(brush->minR * 100))) + " [%]";
    } else {
        text = GetMessageText(110) + ": " + IntToString(int32_t(RoundHalfAway(brush->alpha * 100))) + " [%]";
    }
    if (!text.empty() && text != StatusBar->SimpleText()) StatusBar->SetSimpleText(text);
    // Remembered so that the text can be restored after a hint has replaced it.
    lastValue = value;
}

void TFormBrushControl::Redraw() {
    if (view.sizeSlider.dragging) ShowValueStatus(0);
    else if (view.rateSlider.dragging) ShowValueStatus(1);
    else if (view.alphaSlider.dragging) ShowValueStatus(2);
    view.Paint(this, HostActiveZoom());
}

void TFormBrushControl::FormResize(TObject*) {
    view.Resize(ClientWidth(), ClientHeight());
    Redraw();
}

void TFormBrushControl::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    pressedButton = button == mbLeft ? 0 : button == mbRight ? 1 : 2;
    view.MouseDown(x, y, pressedButton);
    // Pressing any button in the 64 by 64 preview square sets the drawing size back to R; (63, 63)
    // still counts, (64, 10) does not. The brush window is then asked to lay itself out again.
    if (x < 64 && y < 64) {
        const int32_t cursor = BeginWaitCursor();
        CMangaControl* paint = HostPaintState();
        if (CBrushInfo* brush = paint ? paint->stroke.GetBrushInfo() : nullptr) {
            brush->size = brush->R;
            view.sizeSlider.SetValue(0, brush->size);
        }
        StatusBar->SetSimpleText(InLanguage(kBrushSizeWasReset));
        resetTime = GetTimeMs();
        HostToolWindowRequest(TToolWindowRequest::kBrushWindowLayout);
        RestoreCursor(cursor);
    }
    Redraw();
}

void TFormBrushControl::FormMouseMove(TObject*, TShiftState, int x, int y) {
    view.MouseMove(x, y, pressedButton);
    Redraw();
    if (view.sizeSlider.dragging) {
        CMangaView* canvas = HostActiveView();
        auto& host = BrushPanelHost();
        // The size shown on the canvas is capped at 500; the brush itself keeps the larger value.
        if (canvas && host.activeCanvasWindow) canvas->ShowBrushSizePreview(host.activeCanvasWindow(), std::min(view.sizeSlider.GetValue(0), 500.0));
    }
    if (x >= 64 || y >= 64)
        ShowValueStatus(lastValue);
    else if (GetTimeMs() - resetTime >= 501)
        StatusBar->SetSimpleText(InLanguage(kBrushSizeResetHint));
}

void TFormBrushControl::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
    // The drag flag is read before the view handles the release. The canvas is presented again to
    // take the size preview off it.
    if (view.sizeSlider.dragging) {
        CMangaView* canvas = HostActiveView();
        auto& host = BrushPanelHost();
        if (canvas && host.activeCanvasWindow) canvas->PresentWithoutComposite(host.activeCanvasWindow());
    }
    view.MouseUp(x, y);
    Redraw();
    if (HostToolWindow("TFormBrush")) {
        const int32_t cursor = BeginWaitCursor();
        HostToolWindowRequest(TToolWindowRequest::kBrushWindowLayout);
        RestoreCursor(cursor);
    }
}

void TFormBrushControl::TrackPointerLeave() {
    // During a press the pointer may leave the view without ending the drag, so nothing is
    // checked.
    if (view.pressed) return;
    const TPoint p = ScreenToClient(GetCursorPos());
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < view.viewImage.width && p.y < view.viewImage.height;
    // Acts only on the change from inside to outside since the last check. The point (-1, -1) lies
    // outside the view, so no part stays hovered, and the last value replaces the hint.
    if (pointerInside && !inside) {
        view.MouseMove(-1, -1, 0);
        Redraw();
        ShowValueStatus(lastValue);
    }
    pointerInside = inside;
}

}  // namespace tavu
