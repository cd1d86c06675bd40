// Screen and window metrics, the monitor list, system colours and the pointer position, answered as
// the window system's metric numbers. Tests may set the monitors and the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms_types.h"

namespace platform {

constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CYCAPTION = 4, SM_CYMENU = 15, SM_CXFULLSCREEN = 16,
              SM_CYFULLSCREEN = 17, SM_CXFRAME = 32, SM_CYFRAME = 33, SM_XVIRTUALSCREEN = 76,
              SM_YVIRTUALSCREEN = 77, SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79;
int GetSystemMetrics(int index);

struct TMonitor {
    TRect rect;  // edges in virtual-screen pixels
    uintptr_t handle = 0;
};
// Every monitor, primary first.
std::vector<TMonitor> EnumMonitors();
void SetMonitorsForTesting(const std::vector<TMonitor>* monitors);

// A screen and its work area, the part of it that the desktop's own bars leave to windows.
struct TScreenRoom {
    TRect screen;
    TRect work;
};
// The screen that holds the middle of a window's outer rectangle (the primary screen when none
// does), as windows are brought onto the screen they open on. Tests' monitors have no bars.
TScreenRoom ScreenRoomOf(const TRect& frame);

constexpr int COLOR_APPWORKSPACE = 12, COLOR_BTNFACE = 15, COLOR_WINDOWTEXT = 8, COLOR_MENUBAR = 30;
// 0x00BBGGRR of a system colour.
uint32_t GetSysColor(int index);

TPoint GetCursorPos();
void SetCursorPosForTesting(const TPoint* pos);

}  // namespace platform
