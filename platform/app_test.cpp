// The application: the single-instance hand-off to the main window, timers, work that waits for a
// window to be on the screen, exceptions escaping a handler, and Japanese captions crossing the
// Shift-JIS edge.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QLabel>
#include <QMdiSubWindow>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_application.h"
#include "platform/app_post.h"
#include "platform/app_single_instance.h"
#include "platform/forms_label.h"
#include "platform/forms_page_control.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_timer.h"
#include "platform/handler_guard.h"
#include "platform/paint_scope.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "platform/test_memory_limit.h"
#include "support/textcode/sjis_utf8.h"

using namespace platform;

namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
    }
};

class TMainFormHandOff : public TForm {
public:
    TMainFormHandOff() : TForm("TMainForm") {}
    void Dispatch(TMessage& msg) override {
        if (msg.Msg != WM_COPYDATA) return;
        auto* data = reinterpret_cast<const TCopyDataStruct*>(msg.LParam);
        if (data->dwData != kHandOffTag) return;
        received.push_back(std::string(static_cast<const char*>(data->lpData), data->cbData));
    }
    std::vector<std::string> received;
};

// Runs a second start on its own thread (it waits for the answer) while this one handles events.
bool RunSecondStart(const std::string& name, const std::string& path, uint32_t tag = kHandOffTag) {
    std::atomic<bool> done{false};
    bool answer = false;
    std::thread second([&] {
        answer = TSingleInstance::HandOff(name, path, tag, 10000);
        done = true;
    });
    while (!done) test::Pump();
    second.join();
    return answer;
}

TEST_F(AppTest, SecondStartHandsItsPathToTheMainWindow) {
    const std::string name = "sorvel_test_" + std::to_string(getpid());
    TSingleInstance first;
    ASSERT_TRUE(first.Acquire(name));
    TSingleInstance other;
    EXPECT_FALSE(other.Acquire(name));  // the lock is held

    // Before the main window exists, nobody takes the hand-off.
    EXPECT_FALSE(RunSecondStart(name, "/tmp/early.svk"));

    TMainFormHandOff main;
    const std::string path259(259, 'a');
    EXPECT_TRUE(RunSecondStart(name, "/tmp/doc.svk"));
    EXPECT_TRUE(RunSecondStart(name, ""));  // only brings the window to the front
    EXPECT_TRUE(RunSecondStart(name, path259));
    EXPECT_TRUE(RunSecondStart(name, "/tmp/ignored.svk", 0x12345678));  // the receiver ignores other tags
    EXPECT_EQ(main.received, (std::vector<std::string>{"/tmp/doc.svk", path259}));

    first.Release();
    EXPECT_FALSE(TSingleInstance::HandOff(name, "/tmp/late.svk", kHandOffTag, 1000));
    EXPECT_TRUE(other.Acquire(name));  // free again
}

TEST_F(AppTest, TimersTickOnlyWhileEnabledWithAnInterval) {
    TForm form("TFormTimerTest");
    auto* timer = new TTimer(&form, "TimerWatch", 5);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        test::Pump();
    }
    EXPECT_EQ(ticks, 0);  // created stopped
    timer->SetEnabled(true);
    for (int i = 0; i < 20 && ticks == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        test::Pump();
    }
    EXPECT_GT(ticks, 0);
    timer->SetInterval(0);
    const int before = ticks;
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        test::Pump();
    }
    EXPECT_EQ(ticks, before);  // interval 0 never ticks
    EXPECT_EQ(form.FindComponent("TimerWatch"), timer);
}

TEST_F(AppTest, TheIdleHandlerRunsWhileItAsksForMoreAndNotOnceRemoved) {
    int calls = 0;
    Application().SetOnIdle([&calls](TObject*, bool& done) {
        ++calls;
        done = false;
    });
    EXPECT_TRUE(Application().HasIdleHandler());
    for (int i = 0; i < 200 && calls < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        test::Pump();
    }
    EXPECT_GE(calls, 3);
    Application().SetOnIdle(nullptr);
    EXPECT_FALSE(Application().HasIdleHandler());
    const int before = calls;
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        test::Pump();
    }
    EXPECT_EQ(calls, before);
}

TEST_F(AppTest, WaitingForTheShownWindowsReturnsOnceEachIsOnTheScreenAndPainted) {
    int paints = 0;
    TForm shown("TFormShownTest");
    auto* box = new TPaintBox(&shown, "PaintBoxShown");
    box->SetBounds(0, 0, 40, 30);
    box->OnPaint = [&](TObject*) { ++paints; };
    TForm hidden("TFormHiddenTest");  // never shown: nothing waits for it
    shown.Show();
    WaitForShownWindows(5000);
    EXPECT_TRUE(shown.WindowWidget()->windowHandle()->isExposed());
    EXPECT_GE(paints, 1);
}

TEST_F(AppTest, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
    SetDefaultMessageCaption("Sorvel");
    TForm form("TFormThrowTest");
    auto* label = new TLabel(&form, "LabelThrow");
    label->SetBounds(0, 0, 40, 20);
    label->OnClick = [](TObject*) { throw std::runtime_error("bad zoom value"); };
    form.Show();
    PushScriptedMessageBoxAnswer(1);
    test::Click(&form, 5, 5);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "bad zoom value");
    EXPECT_EQ(ShownMessageBoxes()[0].caption, "Sorvel");
}

// What the handler hooks saw, in order.
std::string& HookCalls() {
    static std::string calls;
    return calls;
}

TEST_F(AppTest, MemoryRunningOutInAHandlerIsToldAsSuchInsideTheHandlersScope) {
    TForm form("TFormNoMemoryTest");
    auto* label = new TLabel(&form, "LabelNoMemory");
    label->SetBounds(0, 0, 40, 20);
    label->OnClick = [](TObject*) { throw std::bad_alloc(); };
    auto* other = new TLabel(&form, "LabelTooLong");
    other->SetBounds(50, 0, 40, 20);
    other->OnClick = [](TObject*) { std::vector<int>().reserve(size_t(-1)); };
    form.Show();

    // Without the program's hooks: the plain message.
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(1);
    test::Click(&form, 5, 5);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "Not enough memory");

    // With them: the failure is reported while the handler's scope is still open.
    THandlerHooks hooks;
    hooks.enter = [] { HookCalls() += "("; };
    hooks.leave = [] { HookCalls() += ")"; };
    hooks.failed = [](THandlerFailure failure, const char*) {
        HookCalls() += failure == THandlerFailure::kNoMemory ? "m" : "e";
    };
    SetHandlerHooks(hooks);
    HookCalls().clear();
    test::Click(&form, 5, 5);
    test::Click(&form, 55, 5);
    SetHandlerHooks(THandlerHooks());
    // Each click is an event (a scope) holding the handler's scope; a container that cannot grow
    // counts as memory running out too.
    EXPECT_NE(HookCalls().find("(m)"), std::string::npos) << HookCalls();
    EXPECT_EQ(HookCalls().find("e"), std::string::npos) << HookCalls();
    EXPECT_EQ(std::count(HookCalls().begin(), HookCalls().end(), 'm'), 2) << HookCalls();
}

// A paint that runs out of memory is no failed command, whether the system asked for it or a
// command painted at once (a progress bar moved by the work it shows): the frame is dropped without
// a word, the command goes on, and the control is painted again a little later. The command's own
// failure is still told. (Memory is refused in the paint handler: the toolkit's own drawing lets no
// exception through, and the test programs never make it run out.)
TEST_F(AppTest, APaintThatRunsOutOfMemoryDropsItsFrameAndTheCommandGoesOn) {
    TForm form("TFormPaintNoMemory");
    form.SetBounds(0, 0, 200, 100);
    auto* panel = new TPanel(&form, "PanelPainted");
    panel->SetBounds(0, 30, 200, 70);
    int paints = 0;
    bool failure = false;
    panel->OnPaint = [&](TObject*) {
        ++paints;
        if (!failure) return;
        failure = false;
        // The next request goes beyond the limit.
        test::LimitAllocations(1);
        static std::vector<std::string> kept;
        kept.emplace_back(4096, 'x');
    };
    auto* label = new TLabel(&form, "LabelRepaint");
    label->SetBounds(0, 0, 40, 20);
    bool commandFails = false;
    label->OnClick = [&](TObject*) {
        panel->Repaint();
        HookCalls() += "r";
        if (commandFails) throw std::bad_alloc();
    };
    form.Show();
    auto waitForPaint = [&](int after) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (paints <= after && std::chrono::steady_clock::now() < deadline) test::Pump();
        return paints > after;
    };
    ASSERT_TRUE(waitForPaint(0));

    THandlerHooks hooks;
    hooks.enter = [] { HookCalls() += "("; };
    hooks.leave = [] { HookCalls() += ")"; };
    hooks.failed = [](THandlerFailure failure, const char*) {
        HookCalls() += failure == THandlerFailure::kNoMemory ? "m" : "e";
    };
    // The hooks note into room they have: a paint's scope ends while memory is short.
    HookCalls().reserve(4096);
    SetHandlerHooks(hooks);
    ClearShownMessageBoxes();
    HookCalls().clear();
    const int dropped = DroppedPaintFrames();
    // Asked for by the system.
    failure = true;
    panel->Invalidate();
    ASSERT_TRUE(waitForPaint(paints));
    EXPECT_EQ(DroppedPaintFrames(), dropped + 1);
    ASSERT_TRUE(waitForPaint(paints)) << "painted again";
    // At once, inside a command: the command goes on to its end, and nothing fails.
    failure = true;
    const int before = paints;
    test::Click(&form, 5, 5);
    EXPECT_GT(paints, before);
    EXPECT_EQ(DroppedPaintFrames(), dropped + 2);
    ASSERT_TRUE(waitForPaint(paints)) << "painted again";
    test::LimitAllocations(0);
    EXPECT_NE(HookCalls().find("r"), std::string::npos) << HookCalls();
    EXPECT_EQ(HookCalls().find("m"), std::string::npos) << HookCalls();
    EXPECT_TRUE(ShownMessageBoxes().empty());
    // The command's own failure, after a paint that ran out, is the command's.
    HookCalls().clear();
    failure = true;
    commandFails = true;
    test::Click(&form, 5, 5);
    SetHandlerHooks(THandlerHooks());
    test::LimitAllocations(0);
    EXPECT_NE(HookCalls().find("rm"), std::string::npos) << HookCalls();
}

TEST_F(AppTest, JapaneseCaptionsCrossTheShiftJisEdge) {
    TForm form("TFormCaptionTest");
    const std::string caption = tavu::Utf8ToSjis("ツールオプション");
    form.SetCaption(caption);
    EXPECT_EQ(form.WindowWidget()->windowTitle(), QString::fromUtf8("ツールオプション"));
    auto* label = new TLabel(&form, "LabelNoToolOption");
    label->SetCaption(tavu::Utf8ToSjis("ツール設定はありません(&N)"));
    EXPECT_EQ(static_cast<QLabel*>(label->Widget())->text(), QString::fromUtf8("ツール設定はありません(N)"));
    auto* pages = new TPageControl(&form, "PageControl");
    auto* sheet = new TTabSheet(pages, "TabSheetGeneral");
    sheet->SetCaption(tavu::Utf8ToSjis("一般"));
    EXPECT_EQ(sheet->Caption(), tavu::Utf8ToSjis("一般"));
}

}  // namespace
