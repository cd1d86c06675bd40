// Windows virtual-key codes, the key code of every key event and key test in the program, and the map
// from the toolkit's keys to them. Keys whose code depends on the key's place on the keyboard (those
// carrying "+", ",", "-", ".", "[" and "]", and the digits with Shift held) are mapped from the scan
// code through a Japanese and a US table.
#pragma once

#include <cstdint>

namespace platform {

constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14;
constexpr int VK_CONVERT = 0x1C, VK_NONCONVERT = 0x1D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D, VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
              VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
              VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
              VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
              VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE;

enum class TKeyboardLayout : uint8_t { Japanese, US };

// The layout whose physical table is used (Japanese by default under a Japanese locale, else US).
TKeyboardLayout KeyboardLayout();
void SetKeyboardLayout(TKeyboardLayout layout);

// The VK of a key on the physical table, from its X11 key code (evdev code + 8); 0 when the table has
// no entry for it.
int VirtualKeyFromScanCode(uint32_t x11KeyCode, TKeyboardLayout layout);
// The VK of a toolkit key code (Qt::Key), keypad keys with keypad set; 0 when there is none.
int VirtualKeyFromQtKey(int qtKey, bool keypad);
// A toolkit key code for a VK (tests build key events from it); 0 when there is none.
int QtKeyFromVirtualKey(int vk);

}  // namespace platform
