// Reading what the screens show: a rectangle of the virtual desktop as 32-bit pixels, as a copy from
// the desktop's device context gives it. Tests put their own picture in place of the screens.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Copies the w x h pixels at (x, y) of the virtual desktop into out (0xFFRRGGBB words, rows of
// strideWords words, top row first). What lies on no screen comes out black. False when w or h is
// not positive or no part of the rectangle lies on a screen that can be read.
bool CopyScreenPixels(int x, int y, int w, int h, uint32_t* out, int strideWords);

// A picture that stands in for the screens (the same contract); empty restores them.
using TScreenSource = std::function<bool(int x, int y, int w, int h, uint32_t* out, int strideWords)>;
void SetScreenSourceForTesting(TScreenSource source);

}  // namespace platform
