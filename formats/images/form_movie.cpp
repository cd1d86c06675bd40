/*
 * Lets the user choose the desktop area, reduction and frame rate of a recording, and previews the
 * result. The input fields feed GetRecordingArea, CapturePreview takes a picture of that area into
 * previewImage, and DrawPreview composes it over a checker in displayBuffer before drawing to the
 * window. Editing the area or the reduction captures anew, while scrolling and repainting reuse
 * the last capture. The timer only refreshes the pointer readout and leaves the picture alone.
 */
#include "formats/images/form_movie.h"

#include <exception>
#include <string>

#include "formats/images/desktop_capture.h"
#include "formats/images/form_movie_texts.h"
#include "platform/app_application.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/services_screen.h"
#include "widgets/place_control.h"
#include "widgets/scroll_bar_range.h"

namespace tavu {

using namespace platform;

namespace {

// Points at the form made last; the constructor sets it and the destructor clears it. It does not
// express ownership.
TFormMovie* g_movieForm = nullptr;

}  // namespace

TFormMovie& MovieForm() {
    if (!g_movieForm) Application().CreateForm<TFormMovie>();
    return *g_movieForm;
}

TFormMovie::TFormMovie() : TForm("TFormMovie", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(biSystemMenu);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(450, 430);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 4, 4, 421, 297);
    // The paint box stays hidden and serves as a measure: its size becomes that of displayBuffer,
    // and its left and top say where DrawPreview draws on the form.
    PaintBox->SetVisible(false);
    ScrollBarX = Place(new TScrollBar(this, "ScrollBarX"), 4, 304, 421, 17);
    ScrollBarY = Place(new TScrollBar(this, "ScrollBarY", true), 428, 4, 17, 297);
    GroupBox = Place(new TGroupBox(this, "GroupBox"), 4, 326, 216, 76);
    LabelX = Place(new TLabel(GroupBox, "LabelX"), 10, 22, 40, 13);
    EditX = Place(new TEdit(GroupBox, "EditX"), 50, 18, 52, 21);
    LabelY = Place(new TLabel(GroupBox, "LabelY"), 110, 22, 40, 13);
    EditY = Place(new TEdit(GroupBox, "EditY"), 158, 18, 52, 21);
    LabelWidth = Place(new TLabel(GroupBox, "LabelWidth"), 10, 48, 34, 13);
    EditWidth = Place(new TEdit(GroupBox, "EditWidth"), 50, 44, 52, 21);
    LabelHeight = Place(new TLabel(GroupBox, "LabelHeight"), 110, 48, 40, 13);
    EditHeight = Place(new TEdit(GroupBox, "EditHeight"), 158, 44, 52, 21);
    ComboBoxSize = Place(new TComboBox(this, "ComboBoxSize"), 228, 332, 136, 21);
    ComboBoxFps = Place(new TComboBox(this, "ComboBoxFps", TComboBoxStyle::DropDown), 228, 358, 60, 21);
    LabelFps = Place(new TLabel(this, "LabelFps"), 294, 362, 30, 13);
    // Below the buttons, where its caption has room in either language.
    CheckBoxActive = Place(new TCheckBox(this, "CheckBoxActive"), 228, 389, 180, 17);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 368, 332, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 368, 360, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    Timer = new TTimer(this, "Timer", 100);
    // Texts are matched by component name, so the controls must exist by now. The table also
    // carries the items of both combo boxes, and FormCreate selects one of them by index.
    ApplyFormTexts(this, kFormMovieTexts, kFormMovieTextCount);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnPaint = [this](TObject*) { DrawPreview(); };
    // Scrolling moves the view over the picture already taken, so no new capture is made.
    ScrollBarX->OnScroll = [this](TObject*, TScrollCode, int&) { DrawPreview(); };
    ScrollBarY->OnScroll = [this](TObject*, TScrollCode, int&) { DrawPreview(); };
    // Bound to the release of a key, when the field already holds the edited text. The frame rate
    // box has no such handler because the rate does not change the preview.
    const auto recapture = [this](TObject*, uint16_t&, TShiftState) {
        CapturePreview();
        DrawPreview();
    };
    EditX->OnKeyUp = recapture;
    EditY->OnKeyUp = recapture;
    EditWidth->OnKeyUp = recapture;
    EditHeight->OnKeyUp = recapture;
    ComboBoxSize->OnSelect = [this](TObject*) {
        CapturePreview();
        DrawPreview();
    };
    g_movieForm = this;
}

TFormMovie::~TFormMovie() {
    if (g_movieForm == this) g_movieForm = nullptr;
    DestroyComponents();
}

// Sets the starting values once; FormShow leaves them alone, so later choices last from one use to
// the next. Item 2 of the size list is the quarter size, and the area starts at the origin with
// the client size of a full-screen window on the primary display.
void TFormMovie::FormCreate(TObject*) {
    ComboBoxSize->SetItemIndex(2);
    ComboBoxFps->SetText("8");
    EditX->SetText("0");
    EditY->SetText("0");
    EditWidth->SetText(std::to_string(GetSystemMetrics(SM_CXFULLSCREEN)));
    EditHeight->SetText(std::to_string(GetSystemMetrics(SM_CYFULLSCREEN)));
    // The buffer keeps this size, 421 x 297, for the life of the form. DrawPreview does nothing
    // until it has pixels.
    displayBuffer.Resize(PaintBox->Width(), PaintBox->Height());
}

// The capture comes before the drawing, because it supplies both the picture and the scroll ranges
// that DrawPreview reads.
void TFormMovie::FormShow(TObject*) {
    CapturePreview();
    DrawPreview();
    Timer->SetEnabled(true);
}

void TFormMovie::FormHide(TObject*) {
    Timer->SetEnabled(false);
}

void TFormMovie::FormActivate(TObject*) {
    if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

// All five texts are read into locals first, so a failure leaves the outputs and lastX and lastY
// as they were. Out-of-range values are corrected instead of refused: a rate of 0 becomes 1, 100
// becomes 60, and a width of -5 becomes 1. X and Y may be negative, as they are on a monitor left
// of or above the primary one.
bool TFormMovie::GetRecordingArea(int32_t* x, int32_t* y, int32_t* width, int32_t* height,
                                  int32_t* framesPerSecond) {
    int32_t ax, ay, aw, ah, fps;
    if (!platform::ReadFieldInteger(EditX->Text(), &ax) || !platform::ReadFieldInteger(EditY->Text(), &ay) ||
        !platform::ReadFieldInteger(EditWidth->Text(), &aw) || !platform::ReadFieldInteger(EditHeight->Text(), &ah) ||
        !platform::ReadFieldInteger(ComboBoxFps->Text(), &fps))
        return false;
    *framesPerSecond = fps <= 0 ? 1 : fps > 60 ? 60 : fps;
    *width = aw < 1 ? 1 : aw;
    *height = ah < 1 ? 1 : ah;
    *x = ax;
    *y = ay;
    // Kept from every successful read, previews included, so the readout in TimerTimer measures
    // from the corner last entered.
    lastX = ax;
    lastY = ay;
    return true;
}

// While a field is empty or half typed the read fails and the earlier picture stays. The item
// index serves directly as the size mode, so the list must keep the order full, half, quarter. A
// width of 3 at a quarter reduces to 0, and the capture then returns before it touches
// previewImage.
void TFormMovie::CapturePreview() {
    int32_t x, y, w, h, fps;
    if (!Visible() || !GetRecordingArea(&x, &y, &w, &h, &fps)) return;
    CaptureDesktopRegion(&previewImage, x, y, w, h, ComboBoxSize->ItemIndex());
    // The ranges follow the reduced picture: 1920 x 1080 at a quarter is 480 x 270, which is 59
    // pixels wider than the buffer but fits its height.
    SetScrollBarPixelRange(ScrollBarX, displayBuffer.width, previewImage.width);
    SetScrollBarPixelRange(ScrollBarY, displayBuffer.height, previewImage.height);
}

void TFormMovie::DrawPreview() {
    if (!Visible() || !displayBuffer.pixels) return;
    // Wipes the previous drawing, which would otherwise remain where the new picture is smaller
    // than the buffer or has been scrolled away.
    displayBuffer.FillCheckerOffset(0xFFFFFFFF, 0xFFE0E0E0, 5, 0, 0);
    // The scroll positions are negated to shift the picture the other way: at position 59 its left
    // edge lies at x -59, so column 59 is the first one seen.
    if (previewImage.pixels) displayBuffer.CopyFrom(-ScrollBarX->Position(), -ScrollBarY->Position(), previewImage);
    displayBuffer.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
}

// With the pointer at 300, 200 and a last corner of 100, 50 the second pair reads 200, 150, the
// width and height to type for an area ending at the pointer. The language texts open the brackets
// that are closed here.
void TFormMovie::TimerTimer(TObject*) {
    const TPoint p = GetCursorPos();
    StatusBar->SetSimpleText(InLanguage(kMovieStatusCursor) + std::to_string(p.x) + ", " +
                             std::to_string(p.y) + " ) : " + InLanguage(kMovieStatusFrom) +
                             std::to_string(p.x - lastX) + ", " + std::to_string(p.y - lastY) + " )");
}

}  // namespace tavu
