// Program start. Until the main window exists, Sorvel opens one window that shows a picture
// drawn by the image core.
#include <cstdio>
#include <vector>

#include "platform/preview_window.h"

int main(int argc, char** argv) {
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr,
                     "Sorvel needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "To run it without one, use a virtual display:\n"
                     "  xvfb-run -a ./build.sh run\n");
        return 1;
    }
    const int w = 480, h = 320;
    std::vector<uint32_t> pixels(size_t(w) * h, 0xFFFFFFFFu);
    return platform::RunImageWindow(argc, argv, pixels.data(), w, h, w, "Sorvel");
}
