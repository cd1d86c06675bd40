// Mouse, wheel and key events as forms receive them: only where no visible child covers the form,
// moves without a button, the double-click order, wheel notches with the screen position and the
// Handled flag, keys as virtual-key codes with the shift state, and the message hook that sends a
// control's wheel and keys to its form, all but the editing keys of a text field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_form.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/input_virtual_keys.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

using namespace platform;

namespace {

// Writes the events it receives to log as lines of text, so that one comparison of the vector
// checks which events came, with what values and in what order.
class TFormEventsTest : public TForm {
public:
    TFormEventsTest() : TForm("TFormEventsTest") {
        SetClientSize(200, 150);
        LabelMode = new TLabel(this, "LabelMode");
        LabelMode->SetBounds(0, 0, 50, 20);
        PaintBoxAlpha = new TPaintBox(this, "PaintBoxAlpha");
        PaintBoxAlpha->SetBounds(100, 0, 50, 20);
        // The button is logged as its number: a press with mbRight reads "form down 1".
        auto name = [](TMouseButton b) { return std::to_string(int(b)); };
        OnMouseDown = [this, name](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            log.push_back("form down " + name(b) + " " + std::to_string(x) + "," + std::to_string(y) +
                          ((s & ssDouble) ? " double" : ""));
        };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back("form up " + std::to_string(x) + "," + std::to_string(y));
        };
        OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
            log.push_back("form move " + std::to_string(x) + "," + std::to_string(y) +
                          ((s & ssLeft) ? " left" : ""));
        };
        OnDblClick = [this](TObject*) { log.push_back("form dblclick"); };
        // The key comes by reference, and a handler may change it. This one leaves it as it is.
        OnKeyDown = [this](TObject*, uint16_t& key, TShiftState s) {
            log.push_back("form key " + std::to_string(key) + ((s & ssCtrl) ? " ctrl" : ""));
        };
        OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) {
            log.push_back("form keyup " + std::to_string(key));
        };
        // Only presses are logged here, so a release over the box leaves no line. The box starts
        // at x 100: a press at 110,5 of the form reads "box down 10,5".
        PaintBoxAlpha->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back("box down " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    TLabel* LabelMode;
    TPaintBox* PaintBoxAlpha;
    std::vector<std::string> log;
};

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, so this comes before
        // the form.
        EnsureTestApp();
        form = std::make_unique<TFormEventsTest>();
        form->Show();
        test::Pump();
    }
    // A new form for each test, so no log lines carry over. Controls made with new on this form
    // are not deleted by the tests: the form's destructor destroys its components.
    std::unique_ptr<TFormEventsTest> form;
};

TEST_F(EventsTest, MouseReachesTheFormOnlyWhereNoVisibleChildCoversIt) {
    test::MouseDown(form.get(), 10, 10);  // on the label: the label takes it
    test::MouseUp(form.get(), 10, 10);
    test::MouseDown(form.get(), 110, 5);  // on the visible paint box: box coordinates
    test::MouseUp(form.get(), 110, 5);
    form->PaintBoxAlpha->Hide();  // hidden: the form gets it, in form coordinates
    test::MouseDown(form.get(), 110, 5, mbRight);
    test::MouseUp(form.get(), 110, 5, mbRight);
    // Shown again before it is disabled; a box still hidden would let the press through for that
    // reason alone.
    form->PaintBoxAlpha->Show();
    form->PaintBoxAlpha->SetEnabled(false);  // disabled: likewise
    test::MouseDown(form.get(), 120, 6);
    test::MouseUp(form.get(), 120, 6);
    // Eight calls leave five lines: the press and release on the label and the release on the box
    // log nothing.
    EXPECT_EQ(form->log, (std::vector<std::string>{"box down 10,5", "form down 1 110,5", "form up 110,5",
                                                   "form down 0 120,6", "form up 120,6"}));
}

// A double click is two presses and two releases. OnDblClick comes between the first release and
// the second press, and only that second press carries ssDouble.
TEST_F(EventsTest, MovesWithoutAButtonAndTheDoubleClickOrder) {
    test::MouseMove(form.get(), 60, 70);
    test::DoubleClick(form.get(), 60, 70);
    EXPECT_EQ(form->log,
              (std::vector<std::string>{"form move 60,70", "form down 0 60,70", "form up 60,70",
                                        "form dblclick", "form down 0 60,70 double", "form up 60,70"}));
}

// A form that takes the mouse keeps receiving its moves in client coordinates, wherever the
// pointer goes.
TEST_F(EventsTest, AFormThatCapturesTheMouseGetsItsMoves) {
    SetCapture(form.get());
    QWidget* grabber = QWidget::mouseGrabber();
    // A fatal check, since the grabber is dereferenced below.
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(GetCapture(), form.get());
    // The point lies 50 to the right of the 200 wide client area and 30 above it. NoButton says
    // that no button changed, LeftButton that the left one is held, which gives " left" in the
    // log.
    QMouseEvent move(QEvent::MouseMove, QPointF(250, -30), QPointF(grabber->mapToGlobal(QPoint(250, -30))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grabber, &move);
    ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(form->log, (std::vector<std::string>{"form move 250,-30 left"}));
}

TEST_F(EventsTest, WheelNotchesCarryTheScreenPositionAndGoToTheFormUnlessHandled) {
    std::vector<std::string> wheel;
    // The handler below captures this by reference, so the new value set before the last wheel
    // applies to it too.
    TPoint expected = form->ClientToScreen(TPoint{60, 70});
    form->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint pos, bool& handled) {
        wheel.push_back(pos == expected ? "down at pointer" : "down elsewhere");
        handled = true;
    };
    form->OnMouseWheelUp = [&](TObject*, TShiftState s, TPoint, bool&) {
        wheel.push_back((s & ssShift) ? "up shift" : "up");
    };
    // A notch is 120, so -240 calls the handler twice.
    test::Wheel(form.get(), 60, 70, -240);  // two notches toward the user
    test::Wheel(form.get(), 60, 70, 60);    // half a notch: nothing yet
    // The two halves add up to 60 + 60 = 120, one notch up. It is reported with the shift state of
    // the event that completes it, hence "up shift".
    test::Wheel(form.get(), 60, 70, 60, ssShift);
    // An unhandled wheel on a child goes on to the form; an unfocused combo box leaves it alone.
    auto* combo = new TComboBox(form.get(), "ComboBoxBrush");
    combo->SetBounds(0, 100, 100, 21);
    combo->Items().Add("a");
    combo->Items().Add("b");
    // With the first of two entries selected, a wheel down that the combo box took would move the
    // index to 1.
    combo->SetItemIndex(0);
    // The combo box covers y 100 to 120, so this point is over it; the position is still checked
    // as a screen point.
    expected = form->ClientToScreen(TPoint{10, 105});
    test::Wheel(form.get(), 10, 105, -120);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(wheel, (std::vector<std::string>{"down at pointer", "down at pointer", "up shift",
                                               "down at pointer"}));
}

// A form's client coordinates start below its menu bar, where its mouse events are measured from:
// a point taken from the screen and back lands where the pointer is.
TEST_F(EventsTest, ClientPointsOfAFormWithAMenuStartBelowTheMenuBar) {
    auto* menu = new TMainMenu(form.get(), "MainMenu");
    new TMenuItem(menu->Items(), "FileItem", "ファイル(&F)");
    // The size is that of the client area alone: the window is made taller by the menu bar's
    // height.
    form->SetClientSize(200, 150);
    test::Pump();
    TPoint at;
    form->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint pos, bool& handled) {
        at = pos;
        handled = true;
    };
    test::Wheel(form.get(), 60, 70, -120);
    EXPECT_EQ(at, form->ClientToScreen(TPoint{60, 70}));
    // The way there and back would also agree if both conversions left out the menu bar, so the
    // next check measures the origin against the bar's height.
    EXPECT_EQ(form->ScreenToClient(at), (TPoint{60, 70}));
    // At least, not exactly: a window that draws its own caption or border has those above the
    // client area as well.
    EXPECT_GE(form->ClientToScreen(TPoint{0, 0}).y, form->WindowWidget()->mapToGlobal(QPoint(0, 0)).y() +
                                                         menu->MenuBar()->height());
}

TEST_F(EventsTest, KeysCarryVirtualKeysAndReachAFormOnlyWhenAimedAtIt) {
    // The virtual-key code of a letter is that of its capital, so 'Z' is logged as 90.
    test::KeyDown(form.get(), 'Z', ssCtrl);
    test::KeyDown(form.get(), 'Z', ssCtrl, true);  // a held key repeats its key-down
    test::KeyUp(form.get(), 'Z');
    auto* edit = new TEdit(form.get(), "EditName");
    edit->SetBounds(0, 30, 80, 21);
    std::vector<int> editKeys;
    edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        // Recorded before it is set to 0, so the swallowed VK_DELETE still shows in editKeys.
        editKeys.push_back(key);
        if (key == VK_DELETE) key = 0;  // swallowed
    };
    test::KeyDown(edit, 'A');
    test::KeyDown(edit, VK_DELETE);
    // Neither key sent to the text field adds a line here, swallowed or not.
    EXPECT_EQ(form->log, (std::vector<std::string>{"form key 90 ctrl", "form key 90 ctrl", "form keyup 90"}));
    EXPECT_EQ(editKeys, (std::vector<int>{'A', VK_DELETE}));
}

TEST_F(EventsTest, MessageHookSendsAControlsWheelAndKeysToItsForm) {
    auto* box = new TCheckBox(form.get(), "CheckBoxProtect");
    box->SetBounds(0, 60, 100, 20);
    auto* edit = new TEdit(form.get(), "EditWheelOnly");
    edit->SetBounds(0, 90, 100, 21);
    std::vector<std::string> controlKeys;
    box->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { controlKeys.push_back("box"); };
    edit->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { controlKeys.push_back("edit"); };
    int wheels = 0;
    form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        ++wheels;
        handled = true;
    };
    // The hook takes only the kinds of message named in its flags: all three for the check box,
    // the wheel alone for the text field.
    box->SetMessageHook(form.get(), kHookWheel | kHookKeyDown | kHookKeyUp);
    edit->SetMessageHook(form.get(), kHookWheel);
    test::KeyDown(box, VK_SPACE);
    test::KeyUp(box, VK_SPACE);
    EXPECT_FALSE(box->Checked());  // the check box never saw the space
    // The field's hook has no key flags, so this key reaches its own handler and not the form's
    // log.
    test::KeyDown(edit, 'Q');
    // The point is over the text field, which covers y 90 to 110; the next one is over the check
    // box, at y 60 to 79. Each turn is one notch, which makes two calls.
    test::Wheel(form.get(), 10, 95, -120);
    test::Wheel(form.get(), 10, 65, 120);
    EXPECT_EQ(form->log, (std::vector<std::string>{"form key 32", "form keyup 32"}));
    EXPECT_EQ(controlKeys, (std::vector<std::string>{"edit"}));
    EXPECT_EQ(wheels, 2);
}

// The same keys are tried on a text field and on a combo box of the DropDown style, both hooked
// for the wheel and all keys.
TEST_F(EventsTest, AHookedTextFieldKeepsItsEditingKeysAndPassesTheOthersToItsForm) {
    auto* edit = new TEdit(form.get(), "EditHooked");
    edit->SetBounds(0, 90, 100, 21);
    auto* combo = new TComboBox(form.get(), "ComboBoxHooked", TComboBoxStyle::DropDown);
    combo->SetBounds(0, 120, 100, 21);
    for (TControl* field : std::initializer_list<TControl*>{edit, combo}) {
        field->SetMessageHook(form.get(), kHookWheel | kHookKeyDown | kHookKeyUp);
        // Emptied for each field, or the second pass would find the lines of the first.
        form->log.clear();
        // Keys a text field needs for itself: typing, select all, paste, undo, deleting, moving
        // the cursor, selecting with Shift and leaving with Tab. The release of each is tried too,
        // and must stay with the field as well.
        const struct {
            int vk;
            TShiftState shift;
        } editing[] = {{'A', 0}, {'A', ssCtrl}, {'V', ssCtrl}, {'Z', ssCtrl}, {VK_DELETE, 0},
                       {VK_BACK, 0}, {VK_LEFT, 0}, {VK_HOME, ssShift}, {VK_TAB, 0}};
        for (const auto& k : editing) {
            test::KeyDown(field, k.vk, k.shift);
            test::KeyUp(field, k.vk, k.shift);
        }
        // The message is built only when the check fails, so front() is read only from a log that
        // has a line.
        EXPECT_TRUE(form->log.empty()) << field->Name() << ": " << form->log.front();
        test::KeyDown(field, 'S', ssCtrl);
        // VK_F1 is 112, so this is F2, logged as 113. Neither this key nor Ctrl+S edits text, so
        // both go to the form; no releases are sent, so no "form keyup" lines follow.
        test::KeyDown(field, VK_F1 + 1);
        EXPECT_EQ(form->log, (std::vector<std::string>{"form key 83 ctrl", "form key 113"})) << field->Name();
    }
}

}  // namespace
