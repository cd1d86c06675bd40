// Scrolling the canvas with the scroll bars' arrows, as a user clicks them: the picture moves by
// exactly what the bars moved, and is what a full redraw of the view shows.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell_fixture.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_scroll_bar.h"
#include "shortcuts/shortcut_commands.h"
#include "view/manga_view.h"
#include "view/view_info.h"

using namespace tavu;
using namespace platform;

namespace {

using CanvasScroll = ShellFixture;

std::vector<uint32_t> Pixels(const CImage32& image) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) out.push_back(image.GetPixel(x, y));
    return out;
}

TEST_F(CanvasScroll, ThreeClicksOnEachArrowMoveTheWholePictureBy48Pixels) {
    auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
    ASSERT_NE(toolbar, nullptr);
    toolbar->SelectTool(cmdToolBrush, true);
    // A page of odd width on a white background object, at a quarter: the view shows a mip level as
    // it is, and the page's middle falls between two window pixels.
    TMDIChild* child = NewWindow(1201, 1700);
    ASSERT_NE(child, nullptr);
    child->SetZoom(0.25);
    test::Pump();
    int cx = 0, cy = 0;
    DragAcrossTheMiddle(child, &cx, &cy);
    const double x0 = child->view.info->offsetX, y0 = child->view.info->offsetY;
    const CImage32& screen = *child->view.screen;
    const std::vector<uint32_t> before = Pixels(screen);
    for (int i = 0; i < 3; ++i) {
        test::Click(child->ScrollBarX, child->ScrollBarX->Width() - 4, child->ScrollBarX->Height() / 2);
        test::Click(child->ScrollBarY, child->ScrollBarY->Width() / 2, child->ScrollBarY->Height() - 4);
    }
    test::Pump();
    EXPECT_EQ(child->view.info->offsetX, x0 - 48);
    EXPECT_EQ(child->view.info->offsetY, y0 - 48);
    // Page, grid and stroke alike: each pixel is the one 48 pixels right of and below it before,
    // away from the rulers and the strip that came into view.
    const std::vector<uint32_t> after = Pixels(screen);
    const int32_t w = screen.width, h = screen.height, from = 2 * CMangaView::kRulerSize;
    int differing = 0, compared = 0;
    for (int32_t y = from; y < h - 48; ++y)
        for (int32_t x = from; x < w - 48; ++x, ++compared)
            differing += after[size_t(y) * w + x] != before[size_t(y + 48) * w + x + 48];
    EXPECT_EQ(differing, 0) << "of " << compared;
    // And that is what the view shows when drawn afresh.
    child->view.RefreshViewCaches(true, 0, -1);
    child->view.Redraw(child, true, false, true);
    EXPECT_TRUE(Pixels(screen) == after);
}

}  // namespace
