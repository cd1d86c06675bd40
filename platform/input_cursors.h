// Cursors by number: 0 the default, negative numbers the platform's own (arrow, cross, I-beam,
// hourglass, not-allowed, hand, four-way move), positive numbers the program's registered pictures.
// The application-wide cursor is one value, set and restored by value (no stack): a caller keeps what
// SetGlobalCursor answered and gives it back, so brackets nest when closed in reverse order.
#pragma once

#include <cstdint>

class QWidget;

namespace platform {

constexpr int crDefault = 0;
constexpr int crArrow = -2;
constexpr int crCross = -3;
constexpr int crIBeam = -4;
constexpr int crHourGlass = -11;
constexpr int crNo = -18;
constexpr int crHandPoint = -21;
constexpr int crSizeAll = -22;

// Registers a picture (width x height 0xAARRGGBB words) with its hot spot under a positive id.
bool RegisterCursor(int id, const uint32_t* pixels, int width, int height, int hotX, int hotY);
bool IsCursorRegistered(int id);

// Sets the cursor over every window (crDefault: each window's own) and answers the one it replaced.
int SetGlobalCursor(int id);
int GlobalCursor();

// Shows a cursor id over one widget (platform side).
void ApplyCursor(QWidget* widget, int id);

}  // namespace platform
