// Program start. One instance runs per user: a second start hands its document path to the first and
// ends. Until the main window of the application shell exists, the program opens a frame with one
// document window that shows a picture drawn by the image core.
#include <algorithm>
#include <cstdio>
#include <thread>

#include "app/progress_callback.h"
#include "image/image_view.h"
#include "image/parallel_for.h"
#include "image/progress.h"
#include "image/runtime_info.h"
#include "platform/app_application.h"
#include "platform/app_single_instance.h"
#include "platform/forms_form.h"
#include "platform/forms_status_bar.h"
#include "support/message_box.h"

namespace {

// A sheet on the transparency checkerboard with a few blended bands.
bool DrawWelcomePicture(tavu::CImage32* img) {
    if (!img->Resize(480, 320)) return false;
    img->FillChecker(0xFFFFFFFF, 0xFFD8D8D8, 8);
    img->FillRect(40, 40, 400, 240, 0xFFFFFFFF);
    const uint32_t bands[] = {0xFF2050C0, 0xFFC03040, 0xFF30A050, 0xFFE0A020};
    for (int i = 0; i < 4; ++i) {
        img->BlendRect(70 + i * 80, 70 + i * 20, 140, 120, bands[i], 160);
    }
    for (int y = 60; y < 260; y += 4) img->FillHLineAA(60.5, 420.25, y, 0xFF000000, 24);
    return true;
}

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
        if (!DrawWelcomePicture(&picture_)) picture_.Free();
        OnPaint = [this](platform::TObject*) {
            if (picture_.pixels) picture_.DrawToWindow(this);
        };
    }

private:
    // Drawn by the image core straight into the window image's section, then shown with one blit.
    tavu::CImageView picture_;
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
    tavu::DetectCpuLevel(&tavu::GetRuntimeInfo().cpuLevel);
    tavu::SetProgramProgress(tavu::GetProgressCallback());
    platform::TApplication& app = platform::Application();
    app.Initialize(argc, argv);
    platform::TSingleInstance instance;
    if (!instance.Acquire("sorvel_app")) {
        platform::TSingleInstance::HandOff("sorvel_app", app.ParamStr(1));
        return 0;
    }
    // Whole-page work (compositing, mipmaps, page scaling) spreads over the processor's cores; more
    // than eight gain little, as that work is bound by memory.
    tavu::SetWorkerThreadCount(std::clamp(int32_t(std::thread::hardware_concurrency()), 1, 8));
    app.SetTitle("Sorvel");
    tavu::SetMessageBoxCaption("Sorvel");
    app.CreateForm<TMainForm>();
    app.CreateForm<TMDIChild>();
    const int code = app.Run();
    app.DestroyForms();
    instance.Release();
    return code;
}
