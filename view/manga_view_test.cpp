#include "view/manga_view.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

// Until the view draws, the document's requests are noted: rectangles join, a whole redraw and a
// centring are flags, and a null view takes nothing.
TEST(MangaView, NotesTheRequestsOfTheDocument) {
    CMangaView view;
    CDocumentView& asked = view;
    asked.RedrawCanvasRect(nullptr, 10, 20, 5, 5);
    asked.RedrawCanvasRect(nullptr, 30, 20, 5, 0);  // empty: nothing to show
    CMangaView::RedrawCanvasRect(&view, nullptr, 30, 40, 10, 10);
    EXPECT_EQ(view.pendingRect, NRECT(10, 20, 30, 30));
    EXPECT_FALSE(view.pendingAll);
    EXPECT_FALSE(view.pendingCenter);

    asked.RefreshViewCaches(true, 0, -1);
    EXPECT_FALSE(view.pendingAll);
    asked.Redraw(nullptr, true, false, false);
    EXPECT_TRUE(view.pendingAll);
    CMangaView::CenterDocument(&view);
    EXPECT_TRUE(view.pendingCenter);

    CMangaView::Redraw(nullptr, nullptr, true, false, false);
    CMangaView::RedrawCanvasRect(nullptr, nullptr, 0, 0, 1, 1);
    CMangaView::CenterDocument(nullptr);
    CMangaView::RefreshViewCaches(nullptr, true, 0, -1);
}

}  // namespace
}  // namespace tavu
