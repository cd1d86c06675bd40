// One application for every test program that uses windows: call EnsureTestApp() before making forms.
// Tests run under the offscreen platform, without a display.
#pragma once

namespace platform {

void EnsureTestApp();

}  // namespace platform
