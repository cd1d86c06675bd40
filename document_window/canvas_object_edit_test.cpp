// Objects edited with the mouse on a shown document window: the pointer's shape over a point, the
// status text while dragging, and the object and its undo step after the release.
#include <gtest/gtest.h>

#include <cmath>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tool_state.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "image/runtime_info.h"
#include "platform/app_application.h"
#include "platform/forms_status_bar.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"

using namespace tavu;
using namespace platform;

namespace {

class ObjectFrame : public TForm {
public:
    ObjectFrame() : TForm("TFrameForObjectTest", TFormStyle::MDIForm) { SetClientSize(900, 800); }
};

TEST(CanvasObjectEdit, PointDraggedOnTheShownWindow) {
    EnsureTestApp();
    if (!Application().MainForm()) Application().CreateForm<ObjectFrame>()->Show();
    static CMangaSystem settings;
    static CMangaAlign align;
    DocumentWindowHost().settings = &settings;
    DocumentWindowHost().align = &align;
    GetRuntimeInfo().language = 1;
    TMDIChild* child = Application().CreateForm<TMDIChild>();
    child->Show();
    test::Pump();
    ASSERT_TRUE(child->document->NewDocument(300, 200, CMangaLayer::kKind32));
    int32_t index = 0;
    CMangaLayer* layer = child->document->AddVectorLayer(&index);
    CMangaVector* poly = layer->objects.AddNew(&index);
    poly->SetOwner(child->document);
    poly->SetPolygon({{50, 50}, {150, 50}, {150, 150}}, false, 0);
    layer->SelectObjects({index});
    child->view.RefreshViewCaches(true, 0, -1);
    child->FormResize(nullptr);
    GetCurrentTool().Clear();
    GetCurrentTool().group = TToolState::kObject;

    auto at = [&](double cx, double cy) {
        double wx = 0, wy = 0;
        child->view.CanvasToWindow(cx, cy, &wx, &wy);
        return TPoint{int(std::lround(wx)), int(std::lround(wy))};
    };
    const TPoint p = at(150, 50), q = at(170, 60);
    // The window sets the cursor the last move chose, so the second move shows the hover.
    test::MouseMove(child, p.x, p.y);
    test::MouseMove(child, p.x, p.y);
    EXPECT_EQ(child->Cursor(), TMDIChild::CursorForCode(52));  // over a point of the current object
    test::MouseDown(child, p.x, p.y);
    test::MouseMove(child, q.x, q.y);
    test::MouseUp(child, q.x, q.y);
    EXPECT_EQ(child->undo.PeekUndo() ? child->undo.PeekUndo()->caption : "", "Anchor (Move)");
    EXPECT_NEAR(poly->points[1].x, 170, 1.0);
    EXPECT_NEAR(poly->points[1].y, 60, 1.0);
    EXPECT_EQ(child->StatusBar->PanelText(4).rfind("Position ( ", 0), 0u) << child->StatusBar->PanelText(4);

    child->undo.Clear();
    child->document->modified = false;
    child->Close();
    test::Pump();
    GetCurrentTool().Clear();
    GetRuntimeInfo().language = 0;
}

}  // namespace
