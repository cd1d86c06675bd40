// A plain window that shows one 32-bit image. The program starts with it until the main window
// exists.
#pragma once

#include <cstdint>

namespace platform {

// True when a display server can be reached (or a Qt platform was chosen explicitly).
bool DisplayAvailable();

// Shows width x height pixels of 0xAARRGGBB words (rows of stride words) in a window titled
// with the UTF-8 caption, and runs the event loop until the window closes. Returns the exit code.
int RunImageWindow(int argc, char** argv, const uint32_t* pixels, int width, int height, int stride,
                   const char* captionUtf8);

}  // namespace platform
