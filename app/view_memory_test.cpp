// A document window's view near a memory limit, in a real memory control group: what it draws as
// the page is moved about (the margin picture around the view, the blocks of the page it keeps to
// scroll with) keeps within what the memory allows, and the page still shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "document_window/mdi_child.h"
#include "platform/input_virtual_keys.h"
#include "platform/test_driver.h"
#include "platform/test_group_peak.h"
#include "platform/test_memory_group.h"
#include "platform/test_memory_peak.h"

namespace tavu {
namespace {

using namespace platform;

constexpr int64_t kMB = int64_t(1) << 20;

class ViewNearTheLimit : public ShellFixture {
protected:
    static std::string GroupName() {
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        return "sorvel_view_" + std::to_string(child ? getppid() : getpid());
    }

    // The page dragged with the space bar held, from (x, y) by (dx, dy) in ten steps.
    static void Pan(TMDIChild* child, int x, int y, int dx, int dy) {
        test::KeyDown(child, VK_SPACE);
        test::MouseDown(child, x, y);
        for (int i = 1; i <= 10; ++i) {
            test::MouseMove(child, x + dx * i / 10, y + dy * i / 10);
            test::Pump();
        }
        test::MouseUp(child, x + dx, y + dy);
        test::KeyUp(child, VK_SPACE);
        test::Pump();
    }

    // In the child: an A4 page at 600 dpi in the window of a large screen, the group's limit set a
    // little above what the program holds, and the page moved about.
    std::string InTheGroup() {
        const std::string folder = test::CMemoryGroups::FolderFor(GroupName());
        if (!test::CMemoryGroups::Enter(folder)) return "the child could not enter its group\n";
        test::CGroupMeter meter(folder);
        main_->childWidth = 1900;
        main_->childHeight = 1300;
        main_->SyncDocumentWindowHost();
        TMDIChild* child = NewWindow(4961, 7016);
        if (!child) return "no page\n";
        // What the program may still take beyond the memory kept back for a failed command: less
        // than one picture of the view's margin.
        if (!meter.SetLimit(meter.Use() + 24 * kMB)) return "the group's limit could not be set\n";
        // At a person's pace: the program's last reading of its memory is older than the limit.
        usleep(100000);
        for (int round = 0; round < 2; ++round) {
            Pan(child, 1200, 900, -900, -700);
            Pan(child, 300, 300, 0, 800);
            Pan(child, 300, 1000, 1200, -500);
        }
        // What follows only looks.
        meter.SetLimit(0);
        usleep(100000);
        std::string problems;
        const CImage32& screen = *child->view.screen;
        const std::vector<uint32_t> shown(screen.pixels, screen.pixels + int64_t(screen.width) * screen.height);
        int64_t black = 0;
        for (uint32_t p : shown) black += (p & 0xFFFFFFu) == 0;
        if (black > int64_t(shown.size()) / 2) problems += "the view shows black where the page lies\n";
        // What the view shows is the page as it is drawn afresh.
        child->view.RefreshViewCaches(true, 0, -1);
        child->view.Redraw(child, true, false, true);
        if (!std::equal(shown.begin(), shown.end(), screen.pixels)) problems += "the view differs from the page\n";
        return problems;
    }
};

TEST_F(ViewNearTheLimit, APageMovedAboutInALargeWindowKeepsWithinTheLimitAndShows) {
    std::optional<test::CMemoryGroups> groups;
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        groups.emplace(GroupName(), 0, 0);
        if (!groups->Made()) GTEST_SKIP() << groups->Why();
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Freed blocks go back to the heap at once, as in the normal build.
    const test::CChildSanitizerOptions options(test::kNoQuarantine);
    EXPECT_EXIT(
        {
            const std::string problems = InTheGroup();
            std::fprintf(stderr, "%s", problems.c_str());
            std::fflush(stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    const test::CGroupMeter meter(test::CMemoryGroups::FolderFor(GroupName()));
    EXPECT_EQ(meter.Kills(), 0) << "the kernel ended the program for memory";
}

}  // namespace
}  // namespace tavu
