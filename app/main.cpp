// Program start. Until the main window exists, Sorvel opens one window that shows a picture
// drawn by the image core.
#include <cstdio>

#include "image/image32.h"
#include "image/runtime_info.h"
#include "platform/preview_window.h"

namespace {

// A sheet on the transparency checkerboard with a few blended bands, drawn by the image core.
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
    tavu::CImage32 picture;
    if (!DrawWelcomePicture(&picture)) {
        std::fprintf(stderr, "Not enough memory\n");
        return 1;
    }
    return platform::RunImageWindow(argc, argv, picture.GetPixelPtr(0, 0), picture.width, picture.height,
                                    picture.width, "Sorvel");
}
