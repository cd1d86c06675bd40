// Program start. One instance runs per user: a second start hands its document path to the first and
// ends. Until the main window of the application shell exists, the program opens a frame with one
// document window that shows a picture drawn into our own pixel block.
#include <cstdio>
#include <vector>

#include "platform/app_application.h"
#include "platform/app_single_instance.h"
#include "platform/forms_form.h"
#include "platform/forms_status_bar.h"
#include "platform/gdi_device_context.h"
#include "platform/preview_window.h"
#include "platform/services_message_box.h"

namespace {

class TMainForm : public platform::TForm {
public:
    TMainForm() : TForm("TMainForm", platform::TFormStyle::MDIForm) {
        SetCaption("Sorvel");
        SetClientSize(609, 433);
        StatusBar = new platform::TStatusBar(this, "StatusBar");
        StatusBar->AddPanel(250);
        StatusBar->AddPanel(200);
        StatusBar->SetAutoHint(true);
    }
    platform::TStatusBar* StatusBar;
};

class TMDIChild : public platform::TForm {
public:
    TMDIChild() : TForm("TMDIChild", platform::TFormStyle::MDIChild) {
        SetCaption("Untitled");
        SetBounds(0, 0, 520, 380);
        pixels_.resize(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t r = uint32_t(x * 255 / (kWidth - 1)), g = uint32_t(y * 255 / (kHeight - 1));
                pixels_[size_t(y) * kWidth + size_t(x)] = 0xFF000000u | (r << 16) | (g << 8) | 0xC0u;
            }
        OnPaint = [this](platform::TObject*) {
            if (auto dc = platform::GetWindowDC(this))
                dc->DrawPixels(0, 0, pixels_.data(), kWidth, kHeight, kWidth);
        };
    }

private:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;
    std::vector<uint32_t> pixels_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr,
                     "Sorvel needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "To run it without one, use a virtual display:\n"
                     "  xvfb-run -a ./build.sh run\n");
        return 1;
    }
    platform::TApplication& app = platform::Application();
    app.Initialize(argc, argv);
    platform::TSingleInstance instance;
    if (!instance.Acquire("sorvel_app")) {
        platform::TSingleInstance::HandOff("sorvel_app", app.ParamStr(1));
        return 0;
    }
    app.SetTitle("Sorvel");
    platform::SetDefaultMessageCaption("Sorvel");
    app.CreateForm<TMainForm>();
    app.CreateForm<TMDIChild>();
    const int code = app.Run();
    app.DestroyForms();
    instance.Release();
    return code;
}
