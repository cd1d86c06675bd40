// Small value types shared by the form model: shift state, mouse buttons, alignment, close actions,
// modal results and the event signatures. No toolkit type appears here, so any folder may include it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class TObject;
class TControl;

// A window as the drawing and message functions take it.
using HWND = TControl*;

// Modifier keys and mouse buttons held during an event (a bit set, as the Parts test it).
using TShiftState = uint32_t;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;
constexpr TShiftState ssDouble = 0x40;

enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum class TAlign : uint8_t { None, Top, Bottom, Left, Right, Client };

// Anchors: the edges of the parent a control keeps its distance to when the parent is resized.
using TAnchors = uint8_t;
constexpr TAnchors akLeft = 1;
constexpr TAnchors akTop = 2;
constexpr TAnchors akRight = 4;
constexpr TAnchors akBottom = 8;

enum class TCloseAction : uint8_t { None, Hide, Free, Minimize };

enum class TWindowState : uint8_t { Normal, Minimized, Maximized };

// Outer look of a form.
enum class TBorderStyle : uint8_t { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

enum class TFormStyle : uint8_t { Normal, MDIChild, MDIForm, StayOnTop };

// Modal results (ShowModal answers and button kinds).
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

// Edges, as the window system gives rectangles (right and bottom exclusive).
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// Key is a Windows virtual-key code; a handler that sets it to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
// Wheel: mousePos is in screen coordinates; a handler that sets handled stops the search for another.
using TMouseWheelUpDownEvent =
    std::function<void(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled)>;
using TMouseWheelEvent =
    std::function<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

}  // namespace platform
