// Scroll bars of lists and pictures: enabled only when the content does not fit, the page set as the
// window system holds it, and the program's positions held at Max - page.
#include "widgets/scroll_bar_range.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/forms_form.h"
#include "platform/forms_scroll_bar.h"
#include "platform/test_app.h"

namespace tavu {
namespace {

class ScrollBarRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        form = std::make_unique<platform::TForm>("TFormScrollTest");
        bar = new platform::TScrollBar(form.get(), "ScrollBarY", true);
    }
    std::unique_ptr<platform::TForm> form;
    platform::TScrollBar* bar = nullptr;
};

TEST_F(ScrollBarRangeTest, ListRangeEnablesOnlyWhenTheItemsDoNotFit) {
    bar->SetPosition(50);
    SetScrollBarRange(bar, 10, 32, 320);
    EXPECT_FALSE(bar->Enabled());
    EXPECT_EQ(bar->Position(), 0);

    SetScrollBarRange(bar, 10, 32, 319);
    EXPECT_TRUE(bar->Enabled());
    EXPECT_EQ(bar->Max(), 320);
    EXPECT_EQ(GetScrollBarPage(bar), 320);
    EXPECT_EQ(bar->SmallChange(), 10);
    EXPECT_EQ(bar->LargeChange(), 32);
    // The page is one pixel taller than the view: the user and the program stop at the same place.
    EXPECT_EQ(bar->UserMax(), 1);

    // Counts beyond the 32-bit range of a position are held at its end, not wrapped.
    SetScrollBarRange(bar, 1 << 20, 1 << 20, 100);
    EXPECT_EQ(bar->Max(), INT32_MAX);
}

TEST_F(ScrollBarRangeTest, PositionsStopAtMaxLessThePage) {
    SetScrollBarPixelRange(bar, 100, 500);
    EXPECT_TRUE(bar->Enabled());
    EXPECT_EQ(GetScrollBarPage(bar), 100);
    EXPECT_EQ(bar->SmallChange(), 16);
    EXPECT_EQ(bar->LargeChange(), 32);
    SetScrollBarPosition(bar, 1000);
    EXPECT_EQ(bar->Position(), 400);
    SetScrollBarPosition(bar, 7);
    EXPECT_EQ(bar->Position(), 7);

    bar->SetPosition(480);  // the user may go further than the program's own positions
    ClampScrollBarPosition(bar);
    EXPECT_EQ(bar->Position(), 400);

    SetScrollBarPixelRange(bar, 500, 500);
    EXPECT_FALSE(bar->Enabled());
    EXPECT_EQ(bar->Position(), 0);
    SetScrollBarPosition(bar, 30);  // a disabled bar is left alone
    EXPECT_EQ(bar->Position(), 0);
}

}  // namespace
}  // namespace tavu
