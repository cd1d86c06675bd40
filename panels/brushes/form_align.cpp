/*
 * Runs the snap settings window: an off button, a strip of mode buttons and a button that starts
 * defining a guide. Page 0 edits the snap mode and page 1 the shape mode of the align record,
 * which is taken from the host and shared with the canvas. A click stores the mode, clears active
 * and calls UpdateSnapPanel, which settles the define button, the caption and the pictures.
 * DefineGuide sets active, and the define button stays disabled for as long as that lasts.
 */
#include "panels/brushes/form_align.h"

#include <cmath>
#include <string>

#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/safe_math.h"
#include "panels/brushes/form_resource.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_image.h"
#include "platform/forms_paint_box.h"
#include "platform/gdi_canvas.h"
#include "platform/gdi_device_context.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/message_catalogue.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "widgets/tool_window_placement.h"

namespace tavu {

using namespace platform;

TFormAlign* FormAlign = nullptr;

namespace {

constexpr const char* kAlignWindowSection = "AlignWindow";

const char* const kPictureNames[11] = {
    "ImageAlignBrushOff",    "ImageAlignBrushPara",  "ImageAlignBrushXY",     "ImageAlignBrush3D",
    "ImageAlignBrushConcent", "ImageAlignBrushCircle", "ImageAlignBrushCurve", "ImageAlignShapeOff",
    "ImageAlignShapeGrid",   "ImageAlignShapeCm",    "ImageAlignShapeMm"};
// In the order of the snap record's curve buttons: Close, Upside down, Mirror, Rotate.
const char* const kCurveButtonNames[4] = {"ImageCurveClose", "ImageCurveUpdown", "ImageCurveMirror",
                                          "ImageCurveRotate"};

uint32_t MenuBarColor() {
    // GetSysColor returns red in the low byte, while the pictures keep blue there, so the two are
    // swapped and the alpha is made opaque: 0x00C0B0A0 becomes 0xFFA0B0C0.
    const uint32_t bgr = GetSysColor(COLOR_MENUBAR);
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// A picture of the resource form copied at the given size; a blank one when it is missing.
void CopyPicture(const char* name, int32_t w, int32_t h, CImage32* out) {
    out->Resize(w, h);
    out->Fill(MenuBarColor());
    TImage* picture = FormResource ? FormResource->Picture(name) : nullptr;
    if (picture) out->CopyFromDC(picture->Canvas()->Handle(), w, h);
}

// A button that does not show the current state is dimmed.
void Dim(CImage32* image, int32_t x) {
    // White and then black at the same weight lightens dark pixels and darkens bright ones, so the
    // button loses contrast.
    image->BlendRect(x, 0, TFormAlign::kButton, TFormAlign::kButton, 0xFFFFFFFFu, 64);
    image->BlendRect(x, 0, TFormAlign::kButton, TFormAlign::kButton, 0xFF000000u, 64);
}

}  // namespace

TFormAlign::TFormAlign() : TToolWindow("TFormAlign", TBorderStyle::ToolWindow, kAlignWindowSection, false) {
    FormAlign = this;
    SetBorderIcons(0);
    SetCaption(Sjis(u8"スナップ設定"));
    SetClientSize(185, 31);
    SetBounds(724, 128, Width(), Height());
    SpeedButtonBrush = new TSpeedButton(this, "SpeedButtonBrush");
    SpeedButtonBrush->SetBounds(146, 4, 23, 22);
    SpeedButtonBrush->SetHint(Sjis(u8"スナップの中心・角度を設定します"));
    PaintBoxBrushOff = new TPaintBox(this, "PaintBoxBrushOff");
    PaintBoxBrushOff->SetBounds(8, 6, 18, 18);
    PaintBoxBrush = new TPaintBox(this, "PaintBoxBrush");
    // The strip is 108 wide, six cells of the off box's 18 pixels; these bounds must change along
    // with kButton.
    PaintBoxBrush->SetBounds(32, 6, 108, 18);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnPaint = [this](TObject*) { DrawModeButtons(); };
    ForwardKeys(BrushPanelRoutes());
    PaintBoxBrushOff->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxBrushOffMouseDown(s, b, sh, x, y);
    };
    PaintBoxBrush->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxBrushMouseDown(s, b, sh, x, y);
    };
    SpeedButtonBrush->OnClick = [this](TObject* s) { SpeedButtonBrushClick(s); };
}

TFormAlign::~TFormAlign() {
    // The global is cleared only while it still names this window, so a form created later stays
    // registered.
    if (FormAlign == this) FormAlign = nullptr;
    // The paint handler draws on the paint boxes, so it is dropped before they are destroyed.
    OnPaint = nullptr;
    DestroyComponents();
}

void TFormAlign::FormCreate(TObject*) {
    SetImeEnabled(false);
    page = 0;
    if (!align) align = BrushPanelHost().align;
    if (!RestorePlacement(BrushPanelHost().config)) PlaceDefault();
    // The drawing inside this call does nothing yet, because LoadPictures has not sized offImage
    // and stripImage; hence the separate DrawModeButtons at the end.
    UpdateSnapPanel();
    LoadPictures();
    DrawModeButtons();
}

void TFormAlign::LoadPictures() {
    for (int32_t i = 0; i < 11; ++i) CopyPicture(kPictureNames[i], kButton, kButton, &buttonImages[i]);
    if (align) {
        TImage* close = FormResource ? FormResource->Picture("ImageCurveClose") : nullptr;
        // All four curve buttons take the size of the Close picture, or 20 x 20 when it is
        // missing.
        const int32_t w = close ? close->PictureWidth() : 20, h = close ? close->PictureHeight() : 20;
        for (int32_t i = 0; i < 4; ++i) CopyPicture(kCurveButtonNames[i], w, h, &align->buttonImages[i]);
    }
    // The define button: a centre mark with a direction through it.
    CImage32 glyph;
    glyph.Resize(16, 16);
    glyph.Fill(0);
    glyph.DrawLine(1, 14, 14, 1, 0xFF000000u, 255);
    glyph.DrawLine(8, 2, 8, 14, 0xFF2040C0u, 255);
    glyph.DrawLine(2, 8, 14, 8, 0xFF2040C0u, 255);
    glyph.DrawRectOutline(6, 6, 5, 5, 0xFFC00000u, 255);
    SpeedButtonBrush->SetGlyph(glyph.pixels, glyph.width, glyph.height);
    offImage.Resize(kButton, kButton);
    stripImage.Resize(6 * kButton, kButton);
}

void TFormAlign::PlaceDefault() {
    // Docks directly below the TFormNavi window when that is shown: with its top at 100 and a
    // height of 200, this window goes to 300. Otherwise the current bounds stay.
    if (TForm* navi = ShownForm("TFormNavi")) SetBounds(navi->Left(), navi->Top() + navi->Height(), Width(), Height());
    ShowPlaced();
}

void TFormAlign::SaveSettings() {
    CConfigFile* config = BrushPanelHost().config;
    if (!config) return;
    config->SetNum(kAlignWindowSection, "Left", Left());
    config->SetNum(kAlignWindowSection, "Top", Top());
    config->SetBool(kAlignWindowSection, "Visible", visibleFlag);
}

void TFormAlign::UpdateSnapPanel() {
    if (!align) return;
    const int8_t mode = align->GetSnapMode();
    // Modes 0 and 2 have nothing to define, so active is dropped for them. For the others the
    // button is enabled only with a document open and no definition under way.
    bool defineWanted = mode == 1 || mode == 3 || mode == 4 || mode == 5 || mode == 6;
    if (!defineWanted) align->active = false;
    if (HostActiveDocument()) {
        if (align->active) defineWanted = false;
        HostRedrawActiveCanvas();
    } else {
        defineWanted = false;
    }
    // A curve needs at least two points. With fewer, definition starts at once without the button,
    // even though the click that chose the mode has just cleared active.
    if (mode == 6 && align->curvePoints.size() < 2) {
        align->active = true;
        defineWanted = false;
    }
    SpeedButtonBrush->SetEnabled(defineWanted);
    std::string name = "off";
    // Snap modes 1 to 6 use messages 165 to 170 and shape modes 1 to 3 use 171 to 173; mode 0
    // keeps "off".
    if (page == 0 && mode >= 1 && mode <= 6) name = GetMessageText(uint8_t(164 + mode));
    const int8_t shape = align->GetShapeMode();
    if (page == 1) name = shape >= 1 && shape <= 3 ? GetMessageText(uint8_t(170 + shape)) : "off";
    SetCaption(GetMessageText(70) + ": " + name);
    DrawModeButtons();
}

void TFormAlign::DrawModeButtons() {
    // Until LoadPictures has run, the two images do not have these sizes and there is nothing to
    // draw.
    if (offImage.width != kButton || stripImage.width != 6 * kButton) return;
    const int32_t current = !align ? 0 : page == 0 ? align->GetSnapMode() : align->GetShapeMode();
    // Index first is the page's off picture and mode n follows n places later. On page 1 with
    // shape mode 2, picture 7 + 2 = 9 in the second cell stays bright and the others are dimmed.
    // The last three cells of that page remain blank.
    const int32_t first = page == 0 ? 0 : 7, count = page == 0 ? 6 : 3;
    stripImage.Fill(MenuBarColor());
    offImage.CopyFrom(0, 0, buttonImages[first]);
    if (current != 0) Dim(&offImage, 0);
    for (int32_t i = 0; i < count; ++i) {
        stripImage.CopyFrom(i * kButton, 0, buttonImages[first + 1 + i]);
        if (current != i + 1) Dim(&stripImage, i * kButton);
    }
    if (TCanvas* canvas = PaintBoxBrushOff->Canvas()) offImage.BltToDC(canvas->Handle(), 0, 0);
    if (TCanvas* canvas = PaintBoxBrush->Canvas()) stripImage.BltToDC(canvas->Handle(), 0, 0);
}

void TFormAlign::SelectPageForTool() {
    const TToolState& t = GetCurrentTool();
    int32_t wanted = page;
    // A tool that uses both kinds of snap ends on page 0, since the brush test comes last; one
    // that uses neither keeps the page.
    if (t.UsesShapeSnap()) wanted = 1;
    if (t.UsesBrush()) wanted = 0;
    if (wanted != page) {
        page = wanted;
        SpeedButtonBrush->SetVisible(page == 0);
        // Needed besides UpdateSnapPanel, which returns without drawing when there is no align
        // record.
        DrawModeButtons();
    }
    UpdateSnapPanel();
}

void TFormAlign::DefineGuide() {
    CMangaView* view = HostActiveView();
    if (!align || !HostActiveDocument() || !view) return;
    const int8_t mode = align->GetSnapMode();
    if (mode == 1) {
        double cx = 0, cy = 0;
        view->GetCenterCanvasPoint(&cx, &cy);
        // The anchor the pointer turns the guide about while it is defined.
        align->snapX = TruncToInt32(cx);
        align->snapY = TruncToInt32(cy);
        align->SetSnapMode(1);
        align->active = true;
        HostRedrawActiveCanvas();
        UpdateSnapPanel();
    } else if (mode >= 3 && mode <= 6) {
        align->active = true;
        // Clears what an earlier definition left behind, so that the new guide is built from no
        // points at all.
        align->ellipse = 0;
        align->fixedLength = 0;
        align->hasFixedCenter = false;
        align->radialKind = 0;
        align->constructCount = 0;
        align->curvePoints.clear();
        UpdateSnapPanel();
    }
    // Focus returns to the main window even for modes 0 and 2, where nothing was started.
    if (TForm* main = Application().MainForm()) main->SetFocus();
}

void TFormAlign::PaintBoxBrushOffMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (!align) return;
    if (page == 0)
        align->SetSnapMode(0);
    else
        align->SetShapeMode(0);
    align->active = false;
    UpdateSnapPanel();
}

void TFormAlign::PaintBoxBrushMouseDown(TObject*, TMouseButton, TShiftState, int x, int) {
    if (!align) return;
    // With 18-pixel cells, x = 40 gives index 2 and so mode 3. On page 1 a click in a blank cell
    // changes no mode but still clears active.
    const int32_t index = x / kButton;
    if (page == 0 && index >= 0 && index <= 5) align->SetSnapMode(int8_t(index + 1));
    if (page == 1 && index >= 0 && index <= 2) align->SetShapeMode(int8_t(index + 1));
    align->active = false;
    UpdateSnapPanel();
}

void TFormAlign::SpeedButtonBrushClick(TObject*) {
    DefineGuide();
}

}  // namespace tavu
