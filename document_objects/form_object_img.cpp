/*
 * Runs the property dialog of a placed image, with a live preview and a hand-drawn alpha slider.
 * LoadFromObject fills the controls and notes the positions they then show; ApplyToProp writes
 * back only what has moved since, so values the fields cannot show exactly survive. The slider is
 * no control of its own: the form passes its mouse events on and repaints after each one.
 * Releasing the mouse applies all fields to the current image and redraws the document. FormCreate
 * must run before loading, as it gives the slider its range and thumb.
 */
#include "document_objects/form_object_img.h"

#include <algorithm>
#include <string>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/form_object_img_texts.h"
#include "document_objects/object_dialog_host.h"
#include "image/blt_info.h"
#include "image/safe_math.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_device_context.h"
#include "vector/manga_vector.h"
#include "widgets/message_box.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

// Points to the dialog from the end of its constructor until its destructor, and is null
// otherwise.
TFormObjectImg* FormObjectImg = nullptr;

namespace {

// Zoom is in whole percent, so these limits stand for factors from 0.01 to 100.
constexpr int kZoomMin = 1;
constexpr int kZoomMax = 10000;
constexpr int kRepeatMin = 1;
constexpr int kRepeatMax = 1024;

// The up-downs hold 16-bit positions: a value is brought into the field's limits before it is shown,
// so a large zoom shows as the largest the field takes instead of wrapping round.
int ClampToField(int32_t value, int lo, int hi) {
    // A factor of 400 gives 40000 percent and shows as 10000; in a signed 16-bit position it would
    // wrap to -25536.
    return std::clamp<int32_t>(value, lo, hi);
}

}  // namespace

// Builds the controls, gives them texts and limits, and connects the handlers last. The preview
// buffer and the slider are not ready yet: they are set up in FormCreate.
TFormObjectImg::TFormObjectImg() : TForm("TFormObjectImg", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // The fields stand clear of the longest label of either language.
    SetClientSize(427, 207);

    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    PaintBoxPreview = Place(new TPaintBox(this, "PaintBoxPreview"), 4, 4, 150, 181);

    Label1 = Place(new TLabel(this, "Label1"), 168, 12, 52, 13);
    EditName = Place(new TEdit(this, "EditName"), 236, 8, 145, 21);
    Label2 = Place(new TLabel(this, "Label2"), 168, 40, 52, 13);
    PaintBoxAlpha = Place(new TPaintBox(this, "PaintBoxAlpha"), 236, 36, 145, 21);
    // It only reserves the slider's place; presses there reach the form.
    PaintBoxAlpha->SetEnabled(false);
    PaintBoxAlpha->SetVisible(false);
    LabelAlpha = Place(new TLabel(this, "LabelAlpha"), 386, 40, 36, 13);
    Label3 = Place(new TLabel(this, "Label3"), 168, 68, 52, 13);
    ComboBoxDpi = Place(new TComboBox(this, "ComboBoxDpi", TComboBoxStyle::DropDown), 236, 64, 80, 21);
    Label4 = Place(new TLabel(this, "Label4"), 322, 68, 30, 13);
    Label5 = Place(new TLabel(this, "Label5"), 168, 96, 52, 13);
    EditZoom = Place(new TEdit(this, "EditZoom"), 236, 92, 64, 21);
    UpDownZoom = Place(new TUpDown(this, "UpDownZoom"), 300, 92, 16, 21);
    Label6 = Place(new TLabel(this, "Label6"), 322, 96, 20, 13);
    LabelRepeat = Place(new TLabel(this, "LabelRepeat"), 168, 124, 52, 13);
    Label7 = Place(new TLabel(this, "Label7"), 236, 124, 10, 13);
    EditRepeatX = Place(new TEdit(this, "EditRepeatX"), 248, 120, 40, 21);
    UpDownRepeatX = Place(new TUpDown(this, "UpDownRepeatX"), 288, 120, 16, 21);
    Label8 = Place(new TLabel(this, "Label8"), 312, 124, 10, 13);
    EditRepeatY = Place(new TEdit(this, "EditRepeatY"), 324, 120, 40, 21);
    UpDownRepeatY = Place(new TUpDown(this, "UpDownRepeatY"), 364, 120, 16, 21);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 260, 156, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 342, 156, 75, 25);

    ApplyFormTexts(this, kFormObjectImgTexts, kFormObjectImgTextCount);
    EditZoom->SetText("100");
    UpDownZoom->SetMin(kZoomMin);
    UpDownZoom->SetMax(kZoomMax);
    UpDownZoom->SetIncrement(10);
    UpDownZoom->SetAssociate(EditZoom);
    UpDownZoom->SetPosition(100);
    // Both repeat counts get the same setup, with the limits set before the position so that the
    // position is set within the final range.
    for (auto [edit, upDown] :
         {std::pair{EditRepeatX, UpDownRepeatX}, std::pair{EditRepeatY, UpDownRepeatY}}) {
        edit->SetText("1");
        upDown->SetMin(kRepeatMin);
        upDown->SetMax(kRepeatMax);
        upDown->SetAssociate(edit);
        upDown->SetPosition(1);
    }

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FormMouseDown(s, b, sh, x, y);
    };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FormMouseUp(s, b, sh, x, y);
    };
    ComboBoxDpi->OnChange = [this](TObject* s) { ComboBoxDpiChange(s); };
    BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };

    FormObjectImg = this;
}

// Only the registered dialog clears the global, so a newer one stays reachable. The components are
// destroyed while the members their handlers use still exist.
TFormObjectImg::~TFormObjectImg() {
    if (FormObjectImg == this) FormObjectImg = nullptr;
    DestroyComponents();
}

// Sizes the preview buffer to its paint box and lays the slider over the place kept by the hidden
// PaintBoxAlpha. The thumb added here is the index 0 that loading, applying and painting all refer
// to.
void TFormObjectImg::FormCreate(TObject*) {
    preview.Resize(PaintBoxPreview->Width(), PaintBoxPreview->Height());
    alphaBar.SetBounds(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(),
                       PaintBoxAlpha->Height());
    alphaBar.SetRange(0, 255);
    alphaBar.AddThumb(0);
}

// Copies the object's properties into the controls; the picture itself is not fetched here.
void TFormObjectImg::LoadFromObject(const CMangaVector& object) {
    loading = true;
    EditName->SetText(object.GetName());
    alphaBar.SetValue(0, object.prop.alpha);
    ComboBoxDpi->SetText(std::to_string(object.prop.dpi));
    // Only the horizontal factor is shown, as the nearest whole percent: 1.234 shows as 123.
    UpDownZoom->SetPosition(
        ClampToField(TruncToInt32(RoundHalfAway(object.prop.zoomx * 100)), kZoomMin, kZoomMax));
    UpDownRepeatX->SetPosition(ClampToField(object.prop.repeatx, kRepeatMin, kRepeatMax));
    UpDownRepeatY->SetPosition(ClampToField(object.prop.repeaty, kRepeatMin, kRepeatMax));
    // Taken from the controls after clamping and rounding, so ApplyToProp can tell a moved field
    // from one that merely shows an approximate value.
    loadedZoom_ = UpDownZoom->Position();
    loadedRepeatX_ = UpDownRepeatX->Position();
    loadedRepeatY_ = UpDownRepeatY->Position();
    loading = false;
}

// Accepts an optional sign followed by digits only. Empty text, a lone sign, a blank or a decimal
// point gives NotInteger, and the output is written only for Valid, so callers may keep their old
// value otherwise.
TFormObjectImg::DpiText TFormObjectImg::ParseDpi(const std::string& text, int32_t* dpi) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    if (i == text.size()) return DpiText::NotInteger;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return DpiText::NotInteger;
        // Any number of digits still reads as an integer: beyond the limit it is simply too large.
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t(kMaxDpi) + 1);
    }
    // The sign is applied after the digits are capped and before the range test, so a negative
    // number is judged by its real value unless it was capped.
    if (negative) value = -value;
    if (value < kMinDpi || value > kMaxDpi) return DpiText::OutOfRange;
    *dpi = int32_t(value);
    return DpiText::Valid;
}

// Writes the fields into the properties. Alpha is taken over each time, while zoom and repeats are
// written only if their position differs from the loaded one.
void TFormObjectImg::ApplyToProp(TMangaVectorProp& prop) {
    prop.alpha = uint8_t(std::clamp(TruncToInt32(alphaBar.GetValue(0)), 0, 255));
    const int zoom = UpDownZoom->Position();
    // An untouched zoom keeps both factors, even unequal ones: 1.234 shown as 123 stays 1.234. A
    // changed zoom sets both axes alike, so 150 gives 1.5 for each.
    if (zoom != loadedZoom_) {
        prop.zoomx = zoom * 0.01;
        prop.zoomy = prop.zoomx;
    }
    const int repeatX = UpDownRepeatX->Position();
    const int repeatY = UpDownRepeatY->Position();
    // The two repeats are compared separately, so changing one leaves an out-of-range value in the
    // other untouched.
    if (repeatX != loadedRepeatX_) prop.repeatx = repeatX;
    if (repeatY != loadedRepeatY_) prop.repeaty = repeatY;
    // A resolution that is no integer, or one outside the range, leaves the object's as it was: it
    // divides the document's resolution when the picture is placed.
    int32_t dpi = 0;
    if (ParseDpi(ComboBoxDpi->Text(), &dpi) == DpiText::Valid) prop.dpi = dpi;
}

// Draws the slider and the preview straight to the window, and is called from painting and from
// each mouse event. Without an active document it does nothing, and the alpha label is not updated
// either.
void TFormObjectImg::PaintPreview() {
    if (!ActiveDocument()) return;
    if (auto dc = GetWindowDC(this)) {
        // Rendering comes before the copy so that the bar's pixels show the current thumb
        // position.
        alphaBar.Render();
        if (alphaBar.view.pixels) {
            dc->DrawPixels(alphaBar.bounds.x, alphaBar.bounds.y, alphaBar.view.pixels, alphaBar.view.width,
                           alphaBar.view.height, alphaBar.view.width);
        }
        if (preview.pixels) {
            // The checkerboard goes down first and wipes the previous frame; it shows through
            // where the picture is transparent. The outline comes last, on top of the picture.
            preview.FillCheckerOffset(0xFFFFFFFF, 0xFFE0E0E0, 6, 0, 0);
            // Centres the picture with whole-number halves: in a preview 150 wide, a picture 40
            // wide starts at 75 - 20 = 55. One 200 wide starts at -25 and so overhangs both sides.
            pictureX = preview.width / 2 - picture.width / 2;
            pictureY = preview.height / 2 - picture.height / 2;
            if (picture.pixels) {
                TBltInfo32 blt;
                blt.mode = 12;
                preview.BltImage(blt, pictureX, pictureY, picture);
            }
            preview.DrawRectOutline(pictureX, pictureY, picture.width, picture.height, 0xFF000000, 128);
            dc->DrawPixels(PaintBoxPreview->Left(), PaintBoxPreview->Top(), preview.pixels, preview.width,
                           preview.height, preview.width);
        }
    }
    // The percentage is cut, not rounded: alpha 128 is 50.19 percent and shows as 50%.
    const int percent = TruncToInt32(alphaBar.GetValue(0) * (1.0 / 255) * 100);
    const std::string caption = std::to_string(percent) + "%";
    // The label is set only when its text changes, so repaints and mouse moves do not keep
    // refreshing it.
    if (LabelAlpha->Caption() != caption) LabelAlpha->SetCaption(caption);
}

void TFormObjectImg::FormPaint(TObject*) {
    PaintPreview();
}

// The position is handed over in form coordinates, which fit because FormCreate placed the bar by
// its paint box's place on the form.
void TFormObjectImg::FormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    alphaBar.MouseDown(x, y);
    PaintPreview();
}

void TFormObjectImg::FormMouseMove(TObject*, TShiftState, int x, int y) {
    alphaBar.MouseMove(x, y);
    PaintPreview();
}

// Ends the drag and applies the whole dialog at once, not just alpha, so a zoom or resolution
// entered earlier also reaches the image now. The document, its active layer and the current
// object are checked in turn, as each may be missing.
void TFormObjectImg::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    alphaBar.MouseUp();
    PaintPreview();
    CMangaEngine* document = ActiveDocument();
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    CMangaVector* object = layer ? layer->objects.GetCurrent() : nullptr;
    // The dialog is open for the current image; anything else there is left alone.
    if (!object || object->prop.kind != TMangaVectorProp::kImage) return;
    ApplyToProp(object->prop);
    RedrawActiveDocument();
}

void TFormObjectImg::ComboBoxDpiChange(TObject*) {}

// Only an integer outside the range holds the dialog open. Text that is no integer lets it close,
// and ApplyToProp then keeps the object's resolution.
void TFormObjectImg::BitBtnOkClick(TObject*) {
    int32_t dpi = 0;
    if (ParseDpi(ComboBoxDpi->Text(), &dpi) != DpiText::OutOfRange) return;
    ShowMessageBox(this, InLanguage(kFormObjectImgBadDpi), kMessageIconWarning, kMessageButtonsOk);
    // Withdraws the button's OK result so the dialog stays open, then puts the focus on the field
    // to correct.
    SetModalResult(mrNone);
    ComboBoxDpi->SetFocus();
}

}  // namespace tavu
