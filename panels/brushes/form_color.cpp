/*
 * Shows the foreground colour of the paint state and lets the user pick it on a colour square and
 * a hue strip, swap it with the background colour or copy it as hex text. A press or drag goes
 * from the form's mouse handlers to the picker, then to the paint state, and Redraw reads the
 * swatches and labels back from there. A swap runs the other way: the paint state changes first
 * and SyncWithForeColor moves the picker after it. The palette and tool previews are told once a
 * change is finished.
 */
#include "panels/brushes/form_color.h"

#include "commands/clipboard_transfer.h"
#include "document/manga_control.h"
#include "image/pixel_value.h"
#include "panels/brushes/hue_strip_table.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_image.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/hex_text.h"
#include "support/manga_system.h"
#include "support/number_text.h"
#include "widgets/place_control.h"
#include "widgets/tool_window_placement.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Set by the constructor and cleared by the destructor, so it is null while no such window exists.
TFormColor* FormColor = nullptr;

namespace {

constexpr const char* kColorWindowSection = "ColorWindow";

}  // namespace

// Alpha is dropped: 0xFFFF8000 gives "FF8000".
std::string ColorToHexText(uint32_t colour) {
    return UIntToHex((colour >> 16) & 0xFF, 2) + UIntToHex((colour >> 8) & 0xFF, 2) + UIntToHex(colour & 0xFF, 2);
}

// Only greys have a density; for other colours the empty result blanks the label. White gives 0
// and black 100, and the division rounds down: an average of 128 gives 127 * 100 / 255 = 49.
std::string ColorDensityText(uint32_t colour) {
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    if (r != g || g != b) return std::string();
    const uint32_t density = (255 - PixelAverage(colour)) * 100 / 255;
    return "[ " + IntToString(int32_t(density)) + " % ]";
}

TFormColor::TFormColor() : TToolWindow("TFormColor", TBorderStyle::ToolWindow, kColorWindowSection, false) {
    FormColor = this;
    SetBorderIcons(biSystemMenu);
    SetCaption(Sjis(u8"カラー"));
    SetFont(Sjis(u8"ＭＳ Ｐゴシック"), 12);
    // The colour square stands clear of the value labels to its left.
    SetClientSize(212, 136);

    ImageHue = Place(new TImage(this, "ImageHue"), 190, 4, 20, 128);
    ImageHue->Hide();
    // Stays hidden and only marks a place: Redraw paints the swatches at its bounds, and
    // FormMouseDown tests clicks against them. PaintBox below serves the colour square in the same
    // way.
    PaintBoxC = Place(new TPaintBox(this, "PaintBoxC"), 6, 4, 40, 40);
    PaintBoxC->Hide();
    PaintBoxC->SetEnabled(false);
    LabelR = Place(new TLabel(this, "LabelR"), 6, 52, 40, 13);
    LabelR->SetCaption("R : 255");
    LabelG = Place(new TLabel(this, "LabelG"), 6, 68, 40, 13);
    LabelG->SetCaption("G : 255");
    LabelB = Place(new TLabel(this, "LabelB"), 6, 84, 40, 13);
    LabelB->SetCaption("B : 255");
    ImageHuePos = Place(new TImage(this, "ImageHuePos"), 12, 15, 5, 7);
    ImageHuePos->Hide();
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 58, 4, 128, 128);
    PaintBox->Hide();
    LabelRGB = Place(new TLabel(this, "LabelRGB"), 2, 120, 48, 13);
    LabelRGB->SetCaption("#FFFFFF");
    LabelDensity = Place(new TLabel(this, "LabelDensity"), 4, 102, 48, 13);
    LabelDensity->SetCaption("[ 100 % ]");
    PopupMenu = new TPopupMenu(this, "PopupMenu");
    CopyItem = new TMenuItem(PopupMenu->Items(), "CopyItem", "&Copy");

    // The pictures of the hue strip and its marker.
    std::vector<uint32_t> hue(size_t(20) * kHueStripRows);
    // The table holds one colour per row, repeated here over the 20 pixels of the strip's width.
    for (int32_t y = 0; y < kHueStripRows; ++y)
        for (int32_t x = 0; x < 20; ++x) hue[size_t(y) * 20 + size_t(x)] = 0xFF000000u | kHueStripColors[y];
    ImageHue->SetPicture(hue.data(), 20, kHueStripRows);
    std::vector<uint32_t> mark(size_t(kHueMarkerWidth) * kHueMarkerHeight);
    for (int32_t y = 0; y < kHueMarkerHeight; ++y) {
        for (int32_t x = 0; x < kHueMarkerWidth; ++x) {
            const char c = kHueMarkerRows[y][x];
            // K is black, W is white and any other letter becomes opaque blue. FormCreate builds
            // the picker's marker by the same rule, so the two must change together.
            mark[size_t(y) * kHueMarkerWidth + size_t(x)] = c == 'K' ? 0xFF000000u : c == 'W' ? 0xFFFFFFFFu : 0xFF0000FFu;
        }
    }
    ImageHuePos->SetPicture(mark.data(), kHueMarkerWidth, kHueMarkerHeight);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnPaint = [this](TObject*) { Redraw(); };
    OnResize = [this](TObject*) { Redraw(); };
    // The form itself takes the mouse, so x and y below are form coordinates, the same ones the
    // picker's rectangles are given in.
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    ForwardKeys(BrushPanelRoutes());
    ForwardWheel(BrushPanelRoutes());
    LabelRGB->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        LabelRGBMouseUp(s, b, sh, x, y);
    };
    CopyItem->OnClick = [this](TObject* s) { CopyItemClick(s); };
}

TFormColor::~TFormColor() {
    // A newer window may already have put itself here, and its pointer must survive.
    if (FormColor == this) FormColor = nullptr;
    // Destroying the components resizes the window; nothing of it may be drawn any more.
    OnResize = nullptr;
    OnPaint = nullptr;
    DestroyComponents();
}

// Runs from OnCreate, after the constructor has placed the components whose bounds are read here.
// The picker must be set up before its pictures are replaced and before ResetColors moves its
// marker.
void TFormColor::FormCreate(TObject*) {
    SetImeEnabled(false);
    squareBuffer.Resize(128, 128);
    stripBuffer.Resize(ImageHue->Width(), ImageHue->Height());
    pickerX = PaintBox->Left();
    pickerY = PaintBox->Top();
    const NRECT squareRect{pickerX, pickerY, 128, 128};
    // The strip starts 132 pixels right of the square, 128 for the square and 4 for the gap: 58 +
    // 132 = 190, the left edge of ImageHue. Redraw uses the same offset.
    const NRECT stripRect{pickerX + 132, pickerY, ImageHue->Width(), ImageHue->Height()};
    picker.Setup(128, 20, squareRect, stripRect);
    // The window's own strip and marker pictures replace the default ones.
    picker.strip.Resize(20, kHueStripRows);
    for (int32_t y = 0; y < kHueStripRows; ++y)
        for (int32_t x = 0; x < 20; ++x) picker.strip.SetPixel(x, y, 0xFF000000u | kHueStripColors[y]);
    // Redraw shows stripDisplay, not strip, so the new picture has to be copied there as well.
    picker.stripDisplay.Copy(picker.strip);
    picker.marker.Resize(kHueMarkerWidth, kHueMarkerHeight);
    for (int32_t y = 0; y < kHueMarkerHeight; ++y) {
        for (int32_t x = 0; x < kHueMarkerWidth; ++x) {
            const char c = kHueMarkerRows[y][x];
            picker.marker.SetPixel(x, y, c == 'K' ? 0xFF000000u : c == 'W' ? 0xFFFFFFFFu : 0xFF0000FFu);
        }
    }
    ResetColors();
    if (!RestorePlacement(BrushPanelHost().config)) PlaceDefault();
}

// Used when no stored placement could be restored. Beside the navigator, the right edge of this
// window touches the navigator's left edge and their tops line up.
void TFormColor::PlaceDefault() {
    if (TForm* navi = ShownForm("TFormNavi"))
        SetBounds(navi->Left() - Width(), navi->Top(), Width(), Height());
    else  // without the navigator: at the right edge of the screen, below the main menu
        SetBounds(GetSystemMetrics(SM_CXVIRTUALSCREEN) - Width(), 40, Width(), Height());
    ShowPlaced();
}

void TFormColor::SavePlacement() {
    StorePlacement(BrushPanelHost().config);
}

// Each part is composed in a memory image and then drawn to the window in one go. Without a paint
// state the swatch area is plain background and the labels keep their last text.
void TFormColor::Redraw() {
    CMangaControl* paint = HostPaintState();
    const uint32_t background = GetMenuBarColor();
    squareBuffer.Fill(background);
    squareBuffer.CopyFrom(0, 0, picker.squareDisplay);
    stripBuffer.Fill(background);
    stripBuffer.CopyFrom(0, 0, picker.stripDisplay);
    squareBuffer.DrawToWindowAt(this, pickerX, pickerY);
    stripBuffer.DrawToWindowAt(this, pickerX + 132, pickerY);

    CImageView swatches(PaintBoxC->Width(), PaintBoxC->Height());
    swatches.Fill(background);
    if (paint) {
        // The background swatch goes first, shifted by 10 pixels, so that the foreground swatch
        // drawn next overlaps it and leaves an edge visible at the right and bottom.
        swatches.BlendRect(10, 10, 30, 30, paint->GetBackColor(), 255);
        swatches.DrawRectOutline(10, 10, 30, 30, 0xFF000000, 128);
        swatches.FillRect(0, 0, 30, 30, paint->GetForeColor());
        swatches.DrawRectOutline(0, 0, 30, 30, 0xFFFF0000, 255);
        // A second outline one pixel further in makes the red frame two pixels thick.
        swatches.DrawRectOutline(1, 1, 28, 28, 0xFFFF0000, 255);
    }
    swatches.DrawToWindowAt(this, PaintBoxC->Left(), PaintBoxC->Top());
    UpdateValueLabels();
}

// Reads the paint state rather than the picker, so a colour set elsewhere is shown too.
void TFormColor::UpdateValueLabels() {
    CMangaControl* paint = HostPaintState();
    if (!paint) return;
    const uint32_t fore = paint->GetForeColor();
    LabelR->SetCaption("R : " + IntToString(int32_t((fore >> 16) & 0xFF)));
    LabelG->SetCaption("G : " + IntToString(int32_t((fore >> 8) & 0xFF)));
    LabelB->SetCaption("B : " + IntToString(int32_t(fore & 0xFF)));
    LabelDensity->SetCaption(ColorDensityText(fore));
    LabelRGB->SetCaption("#" + ColorToHexText(fore));
}

// A press on the swatches swaps the colours and never reaches the picker, so it starts no drag
// there.
void TFormColor::FormMouseDown(TObject* sender, TMouseButton, TShiftState shift, int x, int y) {
    const NRECT swatchRect{PaintBoxC->Left(), PaintBoxC->Top(), PaintBoxC->Width(), PaintBoxC->Height()};
    if (swatchRect.Contains(x, y)) {
        SwapColors();
        return;
    }
    picker.MouseDown(x, y);
    // The press itself counts as a held button for the move that follows it.
    FormMouseMove(sender, shift | ssLeft, x, y);
}

void TFormColor::FormMouseMove(TObject*, TShiftState shift, int x, int y) {
    if (shift & (ssLeft | ssRight | ssMiddle)) {
        picker.MouseMove(x, y);
        // A button held down is not enough: the colour changes only while the picker is dragging
        // on the square or the strip.
        if (picker.draggingSquare || picker.draggingHue) ApplyPickedColor();
    }
    Redraw();
}

// The colour itself follows the drag, but the tool previews and the palette are asked to follow
// only here, once per drag instead of at each move.
void TFormColor::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    picker.MouseUp();
    Redraw();
    HostToolWindowRequest(TToolWindowRequest::kToolOptionsPreviews);
    UpdateValueLabels();
    UpdatePaletteWindow();
}

void TFormColor::ApplyPickedColor() {
    if (CMangaControl* paint = HostPaintState()) paint->SetForeColor(picker.GetColor());
}

// Does nothing while the active document is busy. The picker still shows the old colour after the
// swap, hence the sync.
void TFormColor::SwapColors() {
    CMangaControl* paint = HostPaintState();
    if (!paint || HostActiveDocumentBusy()) return;
    paint->SwapColors();
    SyncWithForeColor();
}

// Also does nothing while the document is busy. Only the labels are refreshed here; the swatches
// and the square show the defaults at the next Redraw.
void TFormColor::ResetColors() {
    CMangaControl* paint = HostPaintState();
    if (!paint || HostActiveDocumentBusy()) return;
    paint->foreColor = CMangaControl::kDefaultForeColor;
    paint->backColor = CMangaControl::kDefaultBackColor;
    picker.ResetMarker();
    UpdateValueLabels();
}

// For a foreground colour changed outside the picker. The early return comes before the wait
// cursor is set, so the cursor is put back on the normal way out.
void TFormColor::SyncWithForeColor() {
    CMangaControl* paint = HostPaintState();
    if (!paint) return;
    const int32_t cursor = BeginWaitCursor();
    picker.SetColor(paint->GetForeColor());
    Redraw();
    UpdateValueLabels();
    UpdatePaletteWindow();
    HostToolWindowRequest(TToolWindowRequest::kToolOptionsPreviews);
    RestoreCursor(cursor);
}

void TFormColor::UpdatePaletteWindow() {
    HostToolWindowRequest(TToolWindowRequest::kPaletteFollowForeColor);
}

void TFormColor::LabelRGBMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // The menu needs screen coordinates, while the handler's own x and y are ignored; so is the
    // button, and any of them opens the menu.
    const TPoint pos = GetCursorPos();
    PopupMenu->Popup(pos.x, pos.y);
}

void TFormColor::CopyItemClick(TObject*) {
    // Copied without the "#" that the label shows.
    if (CMangaControl* paint = HostPaintState()) CopyTextToClipboard(ColorToHexText(paint->GetForeColor()));
}

}  // namespace tavu
