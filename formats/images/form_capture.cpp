/*
 * Shows live frames from a capture device and keeps the newest one in frameImage. StartCapture
 * connects the device and sizes that buffer, then the timer pulls frames into it while the dialog
 * is visible. The first frame enables OK, and StopCapture lets the device go. A repaint draws from
 * the same buffer, so it needs no new frame.
 */
#include "formats/images/form_capture.h"

#include <string>

#include "formats/images/form_capture_texts.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/video_capture.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"

namespace tavu {

using namespace platform;

namespace {

TFormCapture* g_captureForm = nullptr;

// What the device layer says when there is simply no device: the message alone says that.
constexpr const char* kNoDeviceReason = "no video capture device";

}  // namespace

// The constructor enters the new form in g_captureForm, so the result of CreateForm is not needed
// here.
TFormCapture& CaptureForm() {
    if (!g_captureForm) Application().CreateForm<TFormCapture>();
    return *g_captureForm;
}

TFormCapture::TFormCapture() : TForm("TFormCapture", TFormStyle::Normal, TBorderStyle::Single) {
    SetBorderIcons(biSystemMenu);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(435, 277);
    PaintBox = new TPaintBox(this, "PaintBox");
    PaintBox->SetBounds(108, 12, 320, 240);
    // Only the position of the paint box is used: frames are drawn on the form itself at its left
    // and top.
    PaintBox->SetVisible(false);
    BitBtn1 = new TBitBtn(this, "BitBtn1", TBitBtnKind::OK);
    BitBtn1->SetBounds(12, 12, 75, 25);
    BitBtn2 = new TBitBtn(this, "BitBtn2", TBitBtnKind::Cancel);
    BitBtn2->SetBounds(12, 40, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    Timer = new TTimer(this, "Timer", 50);
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
    // The timer runs from here on, but its handler returns at once until StartCapture has set
    // capturing.
    Timer->SetEnabled(true);
    ApplyFormTexts(this, kFormCaptureTexts, kFormCaptureTextCount);
    BitBtn1->SetEnabled(false);
    // Brings the last frame back between two ticks. Before the first frame the buffer holds only
    // the black fill, so nothing is drawn.
    OnPaint = [this](TObject*) {
        if (frameArrived) frameImage.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
    };
    g_captureForm = this;
}

TFormCapture::~TFormCapture() {
    StopCapture();
    if (g_captureForm == this) g_captureForm = nullptr;
    // The timer's handler reaches into this object, so the components go while device_ and
    // frameImage still exist; members are destroyed only after this body.
    DestroyComponents();
}

// Each early return leaves capturing false and OK disabled, the state set up before the connection
// is tried.
void TFormCapture::StartCapture() {
    StopCapture();
    frameArrived = false;
    BitBtn1->SetEnabled(false);
    device_ = CreateVideoCapture();
    if (!device_ || !device_->Connect(0)) {
        std::string text = Utf8ToSjis(reinterpret_cast<const char*>(kNoCaptureDeviceMessage));
        // A device that is there but cannot be used says why, so the user knows what to mend.
        const std::string reason = device_ ? device_->Error() : std::string();
        // The reason is left out when it is empty, as with a null device, or when it would only
        // repeat the message above it.
        if (!reason.empty() && reason != kNoDeviceReason) text += "\n\n" + Utf8ToSjis(reason);
        device_.reset();
        ShowMessageBox(this, text, kMessageIconWarning, kMessageButtonsOk);
        return;
    }
    // GrabFrame is handed a bare pixel pointer, so the buffer must have the device's size before
    // capturing lets the timer through.
    if (!frameImage.Resize(device_->Width(), device_->Height())) {
        device_.reset();
        return;
    }
    frameImage.Fill(0xff000000);
    capturing = true;
}

void TFormCapture::StopCapture() {
    if (device_) device_->Disconnect();
    device_.reset();
    capturing = false;
}

void TFormCapture::TimerTimer(TObject*) {
    if (!Visible() || !capturing || !device_ || !frameImage.pixels) return;
    if (!device_->GrabFrame(frameImage.pixels)) return;
    // Runs once per start, since StartCapture clears frameArrived and disables OK again.
    if (!frameArrived) {
        frameArrived = true;
        BitBtn1->SetEnabled(true);
    }
    frameImage.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
}

}  // namespace tavu
