/*
 * Translates keys by two routes: by place, through a table with a column for each layout, and by
 * toolkit key code, through ranges and switches. The place table holds only some keys and answers
 * 0 for the others, which leaves them to the toolkit code. A reverse map turns virtual keys back
 * into toolkit keys. The only state is the chosen layout, and the translations don't read it: the
 * lookup by place takes the layout as an argument.
 */
#include "platform/input_virtual_keys.h"

#include <QLocale>
#include <Qt>

namespace platform {

namespace {

// The locale is read once, at the first call; a later change of it has no effect. The reference
// lets SetKeyboardLayout write the same variable.
TKeyboardLayout& Layout() {
    static TKeyboardLayout layout =
        QLocale::system().language() == QLocale::Japanese ? TKeyboardLayout::Japanese : TKeyboardLayout::US;
    return layout;
}

// One key by its evdev number, without the X11 offset of 8, and its virtual key under each layout.
struct PhysicalKey {
    uint32_t evdev;
    int vkJapanese;
    int vkUS;
};

// Keys whose code follows their place: digits (so Shift+digit still gives the digit), and the
// punctuation keys the program binds.
constexpr PhysicalKey kPhysical[] = {
    {2, '1', '1'},
    {3, '2', '2'},
    {4, '3', '3'},
    {5, '4', '4'},
    {6, '5', '5'},
    {7, '6', '6'},
    {8, '7', '7'},
    {9, '8', '8'},
    {10, '9', '9'},
    {11, '0', '0'},
    {12, VK_OEM_MINUS, VK_OEM_MINUS},  // "-" on both
    {13, VK_OEM_7, VK_OEM_PLUS},       // "^" (Japanese) / "=" "+" (US)
    {26, VK_OEM_3, VK_OEM_4},          // "@" (Japanese) / "[" (US)
    {27, VK_OEM_4, VK_OEM_6},          // "[" (Japanese) / "]" (US)
    {39, VK_OEM_PLUS, VK_OEM_1},       // ";" "+" (Japanese) / ";" (US)
    {40, VK_OEM_1, VK_OEM_7},          // ":" "*" (Japanese) / "'" (US)
    {43, VK_OEM_6, VK_OEM_5},          // "]" (Japanese) / "\" (US)
    {51, VK_OEM_COMMA, VK_OEM_COMMA},
    {52, VK_OEM_PERIOD, VK_OEM_PERIOD},
    {53, VK_OEM_2, VK_OEM_2},
    {92, VK_CONVERT, VK_CONVERT},        // Henkan
    {94, VK_NONCONVERT, VK_NONCONVERT},  // Muhenkan
};

}  // namespace

TKeyboardLayout KeyboardLayout() {
    return Layout();
}
void SetKeyboardLayout(TKeyboardLayout layout) {
    Layout() = layout;
}

// X11 code 21 is evdev 13, which gives VK_OEM_7 for Japanese and VK_OEM_PLUS for US.
int VirtualKeyFromScanCode(uint32_t x11KeyCode, TKeyboardLayout layout) {
    // Codes below 8 have no evdev number, and the unsigned subtraction would wrap to a huge one.
    if (x11KeyCode < 8) return 0;
    const uint32_t evdev = x11KeyCode - 8;
    for (const PhysicalKey& k : kPhysical)
        if (k.evdev == evdev) return layout == TKeyboardLayout::Japanese ? k.vkJapanese : k.vkUS;
    return 0;
}

// The keypad flag must be tested first, because the toolkit uses the same codes for both blocks:
// Key_Plus is VK_ADD on the keypad and VK_OEM_PLUS elsewhere.
int VirtualKeyFromQtKey(int key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
        switch (key) {
            case Qt::Key_Asterisk:
                return VK_MULTIPLY;
            case Qt::Key_Plus:
                return VK_ADD;
            case Qt::Key_Minus:
                return VK_SUBTRACT;
            case Qt::Key_Period:
            // The decimal key of some keypads types a comma.
            case Qt::Key_Comma:
                return VK_DECIMAL;
            case Qt::Key_Slash:
                return VK_DIVIDE;
            case Qt::Key_Enter:
                return VK_RETURN;
            default:
                // A keypad key not listed here, such as Home with Num Lock off, goes on to the
                // common map below.
                break;
        }
    }
    // Letters, digits and function keys run without gaps in both numberings, so an offset is
    // enough: F12 is VK_F1 + 11 = 0x7B.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // The toolkit reports Shift+Tab as Backtab; the virtual key is the same, and Shift is told
        // apart by its own state.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Clear:
            return VK_CLEAR;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return VK_MENU;
        case Qt::Key_Pause:
            return VK_PAUSE;
        case Qt::Key_CapsLock:
            return VK_CAPITAL;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Henkan:
            return VK_CONVERT;
        case Qt::Key_Muhenkan:
            return VK_NONCONVERT;
        // Plus shares a key with Equal on the US layout and with Semicolon on the Japanese one, so
        // all three answer VK_OEM_PLUS whatever the layout.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Semicolon:
            return VK_OEM_PLUS;
        case Qt::Key_Comma:
        // This pair and those below join the two characters of one US key, so holding Shift
        // doesn't change the code.
        case Qt::Key_Less:
            return VK_OEM_COMMA;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return VK_OEM_MINUS;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return VK_OEM_PERIOD;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return VK_OEM_4;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return VK_OEM_6;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return VK_OEM_2;
        default:
            // Characters such as "!" end here; only the scan code tells which key typed them.
            return 0;
    }
}

// Several toolkit keys share a virtual key, so this can't restore the one that was pressed: VK_TAB
// gives Key_Tab, never Key_Backtab, and VK_RETURN gives Key_Return, never Key_Enter.
int QtKeyFromVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    // The result no longer says keypad. VK_NUMPAD0 + 7 gives Key_7, which maps back to the same
    // code only when VirtualKeyFromQtKey is called with keypad set.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
        case VK_BACK:
            return Qt::Key_Backspace;
        case VK_TAB:
            return Qt::Key_Tab;
        case VK_CLEAR:
            return Qt::Key_Clear;
        case VK_RETURN:
            return Qt::Key_Return;
        case VK_SHIFT:
            return Qt::Key_Shift;
        case VK_CONTROL:
            return Qt::Key_Control;
        case VK_MENU:
            return Qt::Key_Alt;
        case VK_ESCAPE:
            return Qt::Key_Escape;
        case VK_SPACE:
            return Qt::Key_Space;
        case VK_PRIOR:
            return Qt::Key_PageUp;
        case VK_NEXT:
            return Qt::Key_PageDown;
        case VK_END:
            return Qt::Key_End;
        case VK_HOME:
            return Qt::Key_Home;
        case VK_LEFT:
            return Qt::Key_Left;
        case VK_UP:
            return Qt::Key_Up;
        case VK_RIGHT:
            return Qt::Key_Right;
        case VK_DOWN:
            return Qt::Key_Down;
        case VK_INSERT:
            return Qt::Key_Insert;
        case VK_DELETE:
            return Qt::Key_Delete;
        case VK_CONVERT:
            return Qt::Key_Henkan;
        case VK_NONCONVERT:
            return Qt::Key_Muhenkan;
        // The keypad operators also need the keypad flag on the way back: without it Key_Asterisk
        // gives 0 and Key_Plus gives VK_OEM_PLUS.
        case VK_MULTIPLY:
            return Qt::Key_Asterisk;
        case VK_ADD:
            return Qt::Key_Plus;
        case VK_SUBTRACT:
            return Qt::Key_Minus;
        case VK_DECIMAL:
            return Qt::Key_Period;
        case VK_DIVIDE:
            return Qt::Key_Slash;
        // Of the three characters that lead to VK_OEM_PLUS, this picks one that maps back to it.
        case VK_OEM_PLUS:
            return Qt::Key_Plus;
        case VK_OEM_COMMA:
            return Qt::Key_Comma;
        case VK_OEM_MINUS:
            return Qt::Key_Minus;
        case VK_OEM_PERIOD:
            return Qt::Key_Period;
        case VK_OEM_4:
            return Qt::Key_BracketLeft;
        case VK_OEM_6:
            return Qt::Key_BracketRight;
        default:
            return Qt::Key_unknown;
    }
}

}  // namespace platform
