// The analysis window as the program runs it: its timer lists every counter by name and then starts
// a new period; its placement is restored from the settings and written back.
#include "app/form_analyze.h"

#include <gtest/gtest.h>

#include <string>

#include "brush/profile_counters_ma.h"
#include "image/profile_counters.h"
#include "platform/forms_string_grid.h"
#include "platform/forms_timer.h"
#include "platform/services_message_box.h"
#include "platform/services_screen.h"
#include "platform/test_app.h"
#include "platform/test_memory_limit.h"
#include "support/config_file.h"

namespace tavu {
namespace {

using namespace platform;

class FormAnalyzeTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureTestApp(); }
    CConfigFile config_;
};

TEST_F(FormAnalyzeTest, TickListsTheCountersAndStartsANewPeriod) {
    TFormAnalyze form(&config_);
    form.DoCreate();
    form.clock = [] { return uint32_t(5000); };
    GetProfileCountersMA().totalTime[10] = 42;
    GetProfileCountersLA().totalClock[7] = 9;
    form.Timer->Tick();
    const TStringGrid* grid = form.StringGrid;
    EXPECT_EQ(grid->ColWidth(0), 120);
    EXPECT_EQ(grid->Cell(0, 1), "MA_OBJECTDRAW");
    EXPECT_EQ(grid->Cell(1, 1), "42");
    EXPECT_EQ(grid->Cell(0, 25), "LA_CIRCLE_ALL");
    EXPECT_EQ(grid->Cell(1, 25), "9");
    EXPECT_EQ(grid->Cell(2, 1), "[ms]");
    EXPECT_EQ(grid->Cell(2, 8), "[clock]");
    for (int row : {0, 7, 14, 21, 24, 30, 63}) EXPECT_EQ(grid->Cell(0, row), "") << row;
    // Both blocks were reset at the tick: the next tick lists zeros everywhere.
    EXPECT_EQ(GetProfileCountersLA().baseTime, 5000u);
    form.Timer->Tick();
    for (int row = 1; row <= 29; ++row) {
        if (!grid->Cell(0, row).empty()) {
            EXPECT_EQ(grid->Cell(1, row), "0") << row;
        }
    }
    EXPECT_FALSE(form.Visible());
}

// The timer ticks while commands run (a filter's progress lets events through), as memory runs out
// for the command: the list, which only shows the counters, is no failed command and tells nothing.
TEST_F(FormAnalyzeTest, ATickWhileMemoryRunsOutTellsNothing) {
    TFormAnalyze form(&config_);
    form.DoCreate();
    form.clock = [] { return uint32_t(7000); };
    GetProfileCountersMA().totalTime[10] = 17;
    ClearShownMessageBoxes();
    // A box, were one shown, is answered rather than waited for.
    PushScriptedMessageBoxAnswer(1);
    test::LimitAllocations(1);
    form.Timer->Tick();
    test::LimitAllocations(0);
    ClearScriptedMessageBoxAnswers();
    EXPECT_TRUE(ShownMessageBoxes().empty());
    EXPECT_EQ(GetProfileCountersLA().baseTime, 7000u);
}

TEST_F(FormAnalyzeTest, PlacementIsRestoredKeyByKeyAndDefaultsWithoutLeft) {
    {
        TFormAnalyze fresh(&config_);
        fresh.DoCreate();
        EXPECT_EQ(fresh.Left(), 0);
        EXPECT_EQ(fresh.Top(), GetSystemMetrics(SM_CYFULLSCREEN) - fresh.Height());
        fresh.SetBounds(30, 40, fresh.Width(), fresh.Height());
        fresh.SetClientSize(250, 300);
        fresh.SavePlacement();
    }
    TFormAnalyze again(&config_);
    again.DoCreate();
    EXPECT_EQ(again.Left(), 30);
    EXPECT_EQ(again.Top(), 40);
    EXPECT_EQ(again.ClientWidth(), 250);
    EXPECT_EQ(again.ClientHeight(), 300);
    // "Left" without "Top" keeps the designed top.
    CConfigFile onlyLeft;
    onlyLeft.SetNum("AnalyzeWindow", "Left", 5);
    TFormAnalyze partial(&onlyLeft);
    partial.DoCreate();
    EXPECT_EQ(partial.Left(), 5);
    EXPECT_EQ(partial.Top(), 111);
}

}  // namespace
}  // namespace tavu
