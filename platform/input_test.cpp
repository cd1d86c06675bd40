// Input: the virtual-key map (layout-dependent keys through the physical tables), the key-state table
// fed before any window and cleared when the program loses the focus, the wait cursor restored by
// value, pen packets reaching the message hook, and Alt not opening the menu bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QStyle>
#include <QTabletEvent>
#include <QWidget>
#include <Qt>
#include <cmath>
#include <vector>

#include "platform/app_application.h"
#include "platform/forms_form.h"
#include "platform/input_cursors.h"
#include "platform/input_key_state.h"
#include "platform/input_tablet.h"
#include "platform/input_virtual_keys.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

using namespace platform;

namespace {

// The key table and the message hook belong to the whole process, so each test starts with the
// keys up and ends with the hook removed.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearKeyStates();
    }
    // The hooks set below are lambdas that hold references to locals of the test body. Left in
    // place, the next message would call one whose locals are gone.
    void TearDown() override { Application().OnMessage = nullptr; }
};

// Checks the two maps separately: first by toolkit key, then by place on the keyboard. The same
// Qt::Key_7 must give '7' (0x37) from the main block and VK_NUMPAD0 + 7 (0x67) from the keypad,
// while Return and the keypad's Enter both end as VK_RETURN.
TEST_F(InputTest, ToolkitKeysMapToVirtualKeys) {
    struct Case {
        int qtKey;
        bool keypad;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_A, false, 'A'},
        {Qt::Key_7, false, '7'},
        {Qt::Key_7, true, VK_NUMPAD0 + 7},
        {Qt::Key_F12, false, VK_F1 + 11},
        {Qt::Key_Return, false, VK_RETURN},
        {Qt::Key_Enter, true, VK_RETURN},
        {Qt::Key_Backtab, false, VK_TAB},
        {Qt::Key_Henkan, false, VK_CONVERT},
        {Qt::Key_Muhenkan, false, VK_NONCONVERT},
        {Qt::Key_Plus, true, VK_ADD},
        {Qt::Key_Minus, true, VK_SUBTRACT},
        {Qt::Key_Asterisk, true, VK_MULTIPLY},
        {Qt::Key_Period, true, VK_DECIMAL},
        {Qt::Key_Slash, true, VK_DIVIDE},
        {Qt::Key_Delete, false, VK_DELETE},
        {Qt::Key_Insert, false, VK_INSERT},
        {Qt::Key_PageDown, false, VK_NEXT},
        {Qt::Key_Alt, false, VK_MENU},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey, c.keypad), c.vk) << c.qtKey;

    // Keys whose code follows their place on the keyboard (X11 key code = evdev + 8).
    struct Physical {
        // The number before the X11 offset; the loop below adds the 8 that VirtualKeyFromScanCode
        // takes off again.
        uint32_t evdev;
        int japanese;
        int us;
    };
    // Evdev 13, passed as 21, shows why the layout matters: the same key is VK_OEM_7 on the
    // Japanese table and VK_OEM_PLUS on the US one.
    const Physical physical[] = {{2, '1', '1'},
                                 {13, VK_OEM_7, VK_OEM_PLUS},
                                 {39, VK_OEM_PLUS, VK_OEM_1},
                                 {12, VK_OEM_MINUS, VK_OEM_MINUS},
                                 {52, VK_OEM_PERIOD, VK_OEM_PERIOD},
                                 {26, VK_OEM_3, VK_OEM_4},
                                 {27, VK_OEM_4, VK_OEM_6},
                                 {43, VK_OEM_6, VK_OEM_5},
                                 {94, VK_NONCONVERT, VK_NONCONVERT}};
    for (const Physical& p : physical) {
        EXPECT_EQ(VirtualKeyFromScanCode(p.evdev + 8, TKeyboardLayout::Japanese), p.japanese) << p.evdev;
        EXPECT_EQ(VirtualKeyFromScanCode(p.evdev + 8, TKeyboardLayout::US), p.us) << p.evdev;
    }
    // 38 - 8 = 30 has no row in the table, and 0 tells the caller to go by the toolkit key.
    EXPECT_EQ(VirtualKeyFromScanCode(30 + 8, TKeyboardLayout::US), 0);  // letters come from the key
}

// The form's handler asks the table while the press is still being handled, so a table written
// only after the form saw the key would record false here.
TEST_F(InputTest, KeyStateFollowsKeyEventsBeforeAnyWindowAndClearsOnDeactivation) {
    TForm form("TFormKeyStateTest");
    std::vector<bool> seenByForm;
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seenByForm.push_back(IsVirtualKeyDown(key));
    };
    test::KeyDown(&form, VK_TAB);
    test::KeyDown(&form, VK_SHIFT);
    EXPECT_TRUE(IsVirtualKeyDown(VK_TAB));
    // A press of plain VK_SHIFT also marks the left Shift as down.
    EXPECT_TRUE(IsVirtualKeyDown(VK_LSHIFT));
    // Bit 15 is the sign bit of the int16_t, so a key that is down gives a negative word.
    EXPECT_TRUE(GetKeyState(VK_SHIFT) < 0);
    EXPECT_EQ(seenByForm, (std::vector<bool>{true, true}));
    test::KeyUp(&form, VK_TAB);
    EXPECT_FALSE(IsVirtualKeyDown(VK_TAB));
    // The release clears bit 15 but leaves the toggle bit, which changes with presses alone.
    EXPECT_EQ(GetKeyState(VK_TAB) & 1, 1);  // toggled once

    // Shift has had no release at this point, so only the clearing on deactivation can bring it
    // up.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(IsVirtualKeyDown(VK_SHIFT));
    // 300 lies beyond the 0 to 255 of virtual-key codes; the question must still be answered, with
    // false.
    EXPECT_FALSE(IsVirtualKeyDown(300));
}

// SetGlobalCursor returns the cursor it replaces, and each bracket puts back what it was given.
// The inner one saved crHourGlass, so ending it keeps the wait cursor; only the outer one, which
// saved crDefault, ends it.
TEST_F(InputTest, WaitCursorIsRestoredByValueSoBracketsNest) {
    ASSERT_EQ(GlobalCursor(), crDefault);
    const int outer = SetGlobalCursor(crHourGlass);
    const int inner = SetGlobalCursor(crHourGlass);
    EXPECT_EQ(outer, crDefault);
    EXPECT_EQ(inner, crHourGlass);
    SetGlobalCursor(inner);
    EXPECT_EQ(GlobalCursor(), crHourGlass);
    SetGlobalCursor(outer);
    EXPECT_EQ(GlobalCursor(), crDefault);
    // Going back to the default must also leave no override cursor in the toolkit, or it would go
    // on hiding the cursors of the widgets.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    const uint32_t pic[4] = {0xFF000000u, 0, 0, 0xFF000000u};
    EXPECT_TRUE(RegisterCursor(5, pic, 2, 2, 1, 1));
    // Number 0 is refused although the picture is the one just accepted for number 5.
    EXPECT_FALSE(RegisterCursor(0, pic, 2, 2, 0, 0));
    EXPECT_TRUE(IsCursorRegistered(5));
    EXPECT_FALSE(IsCursorRegistered(7));
}

TEST_F(InputTest, PenPacketsReachTheHookWithOrientationAndEraser) {
    double az = 0, alt = 0, twist = 0;
    TabletOrientation(0, 0, 0, az, alt, twist);
    EXPECT_DOUBLE_EQ(alt, 1.0);  // upright
    // tan 45 = 1 and tan 0 = 0 give a length of 1, so the altitude is 45 of 90 degrees, 0.5. The
    // direction is 90 of 360 degrees, 0.25, and the rotation of -90 wraps to 270, 0.75.
    TabletOrientation(45, 0, -90, az, alt, twist);
    EXPECT_NEAR(alt, 0.5, 1e-9);
    EXPECT_NEAR(az, 0.25, 1e-9);  // tilted toward +x
    EXPECT_NEAR(twist, 0.75, 1e-9);

    std::vector<uint32_t> messages;
    Application().OnMessage = [&](TMsg& msg, bool& handled) {
        messages.push_back(msg.message);
        // Handling only one of the two messages lets the results of the deliveries below show that
        // the hook's answer is passed back.
        handled = msg.message == WT_PACKET;
    };
    TTabletPacket p;
    // Negative and fractional on purpose: the position must come back neither clamped nor rounded.
    p.x = -300.5;  // a monitor left of the primary one
    p.y = 20;
    p.rawPressure = 512;
    p.pressure = 0.5;
    p.inProximity = true;
    EXPECT_FALSE(DeliverTabletPacket(p, true));
    EXPECT_TRUE(DeliverTabletPacket(p, false));
    EXPECT_EQ(messages, (std::vector<uint32_t>{WT_PROXIMITY, WT_PACKET}));
    EXPECT_DOUBLE_EQ(CurrentTabletPacket().x, -300.5);
    EXPECT_EQ(CurrentTabletPacket().rawPressure, 512);

    SetTabletPresentForTesting(0);
    EXPECT_FALSE(TabletPresent());
    // Gives the question back to the device list, since the override would outlive this test.
    SetTabletPresentForTesting(-1);
}

// Four toolkit events must give five messages, because leaving proximity first sends a packet
// without pressure and then WT_PROXIMITY with lParam 0. A program that only follows packets thus
// sees the pen lifted before it goes away.
TEST_F(InputTest, ToolkitTabletEventsBecomePacketsBeforeTheMouseEvents) {
    TForm form("TFormTabletTest");
    form.SetClientSize(100, 100);
    form.Show();
    struct Seen {
        uint32_t message;
        int raw;
        double altitude;
        intptr_t lParam;
    };
    std::vector<Seen> seen;
    Application().OnMessage = [&](TMsg& msg, bool&) {
        // Reads the current packet from inside the hook, which works because the packet is stored
        // before its message is sent.
        if (msg.message == WT_PACKET || msg.message == WT_PROXIMITY)
            seen.push_back(Seen{msg.message, CurrentTabletPacket().rawPressure,
                                CurrentTabletPacket().altitude, msg.lParam});
    };
    QPointingDevice eraser(QStringLiteral("test eraser"), 77, QInputDevice::DeviceType::Stylus,
                           QPointingDevice::PointerType::Eraser,
                           QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    QWidget* target = form.ContainerWidget();
    // The tilt is 30 degrees in x and 0 in y, which leaves the pen 60 degrees above the surface:
    // 60 / 90 = 0.667, negated for the eraser. Hence the altitude expected between -1 and 0.
    auto send = [&](QEvent::Type type, qreal pressure) {
        QTabletEvent e(type, &eraser, QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), pressure, 30, 0,
                       0, 0, 0, Qt::NoModifier, type == QEvent::TabletRelease ? Qt::LeftButton : Qt::NoButton,
                       type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        // Proximity events belong to no widget, so they go to the application object; the others
        // go to the form's widget.
        QApplication::sendEvent(type == QEvent::TabletEnterProximity || type == QEvent::TabletLeaveProximity
                                    ? static_cast<QObject*>(QCoreApplication::instance())
                                    : target,
                                &e);
    };
    send(QEvent::TabletEnterProximity, 0);
    send(QEvent::TabletPress, 0.5);
    // Sent with pressure 0.5 although the packet must say 0, so the zero has to come from the
    // event being a release.
    send(QEvent::TabletRelease, 0.5);
    send(QEvent::TabletLeaveProximity, 0);
    // Stops the test here on a wrong count, since the checks below index up to seen[4].
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, WT_PROXIMITY);
    EXPECT_EQ(seen[0].lParam, 1);
    // 0.5 of the 1024 scale.
    EXPECT_EQ(seen[1].raw, 512);
    EXPECT_LT(seen[1].altitude, 0);  // the eraser end
    EXPECT_GT(seen[1].altitude, -1.0);
    EXPECT_EQ(seen[2].raw, 0);  // the pen-up packet has no pressure
    EXPECT_EQ(seen[3].message, WT_PACKET);
    EXPECT_EQ(seen[3].raw, 0);  // ... nor the packet before the pen leaves
    EXPECT_EQ(seen[4].message, WT_PROXIMITY);
    EXPECT_EQ(seen[4].lParam, 0);
}

// The two events name different toolkit keys, Key_Exclam and Key_1, and share only the scan code
// 10, evdev 2. Going by Key_Exclam would find no virtual key, so both have to be resolved through
// the physical table for the release to match its press.
TEST_F(InputTest, ReleaseClearsTheKeyItsPressGaveEvenWhenShiftChanged) {
    TForm form("TFormScanTest");
    QWidget* target = form.ContainerWidget();
    // Without this the layout would follow the locale of the machine that runs the test.
    SetKeyboardLayout(TKeyboardLayout::US);
    // The "1" key pressed with Shift (the toolkit says "!"), released without it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 2 + 8, 0x21, 0, QStringLiteral("!"));
    QApplication::sendEvent(target, &press);
    EXPECT_TRUE(IsVirtualKeyDown('1'));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, 2 + 8, 0x31, 0, QStringLiteral("1"));
    QApplication::sendEvent(target, &release);
    EXPECT_FALSE(IsVirtualKeyDown('1'));
}

// The hook comes before the form: it logs each key, and the one it marks as handled, Alt+Space,
// must not reach OnKeyDown. Keys sent with Alt arrive as system key messages, the plain B as
// WM_KEYDOWN.
TEST_F(InputTest, KeysReachTheHookAsKeyAndSystemKeyMessages) {
    TForm form("TFormHookTest");
    std::vector<std::pair<uint32_t, uintptr_t>> seen;
    bool formSawSpace = false;
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        formSawSpace = formSawSpace || key == VK_SPACE;
    };
    Application().OnMessage = [&](TMsg& msg, bool& handled) {
        seen.emplace_back(msg.message, msg.wParam);
        handled = msg.message == WM_SYSKEYDOWN && msg.wParam == VK_SPACE;
    };
    test::KeyDown(&form, VK_MENU, ssAlt);
    test::KeyDown(&form, VK_SPACE, ssAlt);
    test::KeyUp(&form, VK_MENU, ssAlt);
    test::KeyDown(&form, 'B');
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<uint32_t, uintptr_t>>{
            {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_SPACE}, {WM_SYSKEYUP, VK_MENU}, {WM_KEYDOWN, 'B'}}));
    EXPECT_FALSE(formSawSpace);  // handled by the hook
    // Alt alone never takes the focus to the menu bar.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation), 0);
}

}  // namespace
