// The view of a new window.
#include "formats/native/view_fit.h"

#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "support/manga_system.h"
#include "view/manga_view.h"
#include "view/view_info.h"

namespace tavu {
namespace {

// An 800 by 600 view on a new document of the given size. The view is declared last and so
// destroyed first, while the document it points to still exists.
struct Fixture {
    CMangaSystem settings;
    CMangaEngine doc{nullptr, &settings};
    CMangaView view;
    Fixture(int32_t w, int32_t h) {
        doc.NewDocument(w, h, CMangaLayer::kKind32);
        view.SetDocument(&doc);
        view.SetViewSize(800, 600);
    }
};

TEST(ViewFit, LargeCanvasesFitOneStepBelowAndSmallOnesKeepTheirZoom) {
    Fixture small(100, 100);
    const double before = small.view.info->zoom;
    FitViewAfterOpen(&small.view, true);
    EXPECT_DOUBLE_EQ(small.view.info->zoom, before);

    // The width limits the fit, at 800 / 4000 = 0.2, and the further step out must bring the zoom
    // strictly below that.
    Fixture large(4000, 1000);
    FitViewAfterOpen(&large.view, true);
    EXPECT_LT(large.view.info->zoom, 800.0 / 4000.0);

    Fixture off(4000, 1000);
    const double unchanged = off.view.info->zoom;
    FitViewAfterOpen(&off.view, false);
    EXPECT_DOUBLE_EQ(off.view.info->zoom, unchanged);
}

}  // namespace
}  // namespace tavu
