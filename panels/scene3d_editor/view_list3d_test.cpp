// The editor's object list panel without a window: rows from the top, visibility marks, choosing
// objects and cameras, reordering drags, double clicks and the row labels.
#include "panels/scene3d_editor/view_list3d.h"

#include <gtest/gtest.h>

#include "platform/test_app.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"
#include "scene3d/scene3d_edit.h"
#include "support/key_down.h"

namespace tavu {
namespace {

bool g_ctrl = false;
bool FakeControlKey(int32_t vk) { return vk == kVirtualKeyControl && g_ctrl; }

class ViewList3DTest : public testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        g_ctrl = false;
        SetKeyDownSource(&FakeControlKey);
        NewStageScene3D(list);
        AddPrimitive3D(list, CObject3D::kBox, 0xff123456);
        CCamera3D view;
        view.distance = 321;
        view.ry = 0.75;
        AddCamera3D(list, view);
        list.objects.SetCurrent(1);
        panel.objects = &list;
        panel.scene = &scene;
        panel.Resize(nullptr, 179, 280);
    }
    void TearDown() override { SetKeyDownSource(nullptr); }

    void Press(int32_t x, int32_t y, int32_t button = 0) {
        panel.MouseMove(x, y);
        panel.MouseDown(nullptr, x, y, button);
    }
    void Click(int32_t x, int32_t y, int32_t button = 0) {
        Press(x, y, button);
        panel.MouseUp(nullptr, x, y, button);
    }
    int32_t Current() const { return list.objects.GetCurrentIndex(); }

    CObjects3DList list;
    CScene3D scene;
    CMangaViewList3D panel;
};

TEST_F(ViewList3DTest, TheLastObjectIsTheTopRow) {
    const int32_t rows[][2] = {{10, 2}, {50, 1}, {119, 0}, {120, -1}, {-1, -1}, {279, -1}};
    for (const auto& r : rows) {
        panel.MouseMove(60, r[0]);
        EXPECT_EQ(panel.HitRow(), r[1]) << "y " << r[0];
    }
    panel.MouseMove(-5, -5);
    panel.Draw(nullptr);
    const CImage32& image = *panel.panelImage;
    // The current row (the box's) is tinted blue, the others white; below the rows the grey background.
    const uint32_t tinted = image.GetPixel(146, 77);
    EXPECT_GT(tinted & 0xff, (tinted >> 16) & 0xff);
    EXPECT_EQ(image.GetPixel(146, 117), 0xffffffffu);
    EXPECT_EQ(image.GetPixel(100, 200), 0xff808080u);
    // The box's swatch in its colour; the camera has none.
    EXPECT_EQ(image.GetPixel(179 - 10, 40 + 30), 0xff123456u);
    EXPECT_NE(image.GetPixel(179 - 10, 30), 0xff808080u);
}

TEST_F(ViewList3DTest, AnEmptyListDrawsOnlyTheBackground) {
    CObjects3DList empty;
    CMangaViewList3D none;
    none.objects = &empty;
    none.Resize(nullptr, 60, 50);
    none.MouseMove(10, 10);
    EXPECT_EQ(none.HitRow(), -1);
    EXPECT_EQ(none.DropRow(), -1);
    none.Draw(nullptr);
    EXPECT_TRUE(none.panelImage->IsFilledWith(0xff808080));
}

TEST_F(ViewList3DTest, TheMarkColumnShowsAndHidesButNeverACamera) {
    Click(10, 10);
    EXPECT_TRUE(list.objects.Get(2)->visible);
    Click(10, 50);
    EXPECT_FALSE(list.objects.Get(1)->visible);
    EXPECT_EQ(Current(), 1);
    // With Ctrl every other object but cameras flips; the clicked one keeps its state.
    g_ctrl = true;
    Click(10, 50);
    g_ctrl = false;
    EXPECT_FALSE(list.objects.Get(1)->visible);
    EXPECT_FALSE(list.objects.Get(0)->visible);
    EXPECT_TRUE(list.objects.Get(2)->visible);
    // A right press toggles and selects nothing.
    Click(10, 100, 1);
    Click(60, 100, 1);
    EXPECT_FALSE(list.objects.Get(0)->visible);
    EXPECT_EQ(Current(), 1);
}

TEST_F(ViewList3DTest, ChoosingACameraRowMovesTheSceneCamera) {
    Click(60, 100);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(list.objects.CountSelected(), 1);
    Click(60, 10);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(scene.camera.distance, 321);
    EXPECT_EQ(scene.camera.ry, 0.75);
}

TEST_F(ViewList3DTest, DraggingARowPastAnotherRowsMiddleReordersTheList) {
    // Less than 20 pixels, or back over its own row, moves nothing.
    Press(60, 100);
    panel.MouseMove(60, 85);
    EXPECT_EQ(panel.DropRow(), -1);
    panel.MouseUp(nullptr, 60, 85, 0);
    Press(60, 100);
    panel.MouseMove(60, 70);
    panel.MouseMove(60, 110);
    panel.MouseUp(nullptr, 60, 110, 0);
    EXPECT_EQ(list.objects.Get(0)->name, "Stage");
    // The stage dragged onto the top row goes to the end of the list and stays current.
    Press(60, 100);
    panel.MouseMove(60, 15);
    EXPECT_EQ(panel.DropRow(), 2);
    panel.Draw(nullptr);
    panel.MouseUp(nullptr, 60, 15, 0);
    EXPECT_EQ(list.objects.Get(2)->name, "Stage");
    EXPECT_EQ(list.objects.Get(0)->name, "Box1");
    EXPECT_EQ(list.objects.Get(1)->name, "Camera1");
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(list.objects.IsSelected(2));
    EXPECT_EQ(panel.dragSource, -1);
}

TEST_F(ViewList3DTest, ADoubleClickAnswersItsRowOnceAndSwallowsTheNextPress) {
    Click(60, 50);
    panel.MouseMove(60, 50);
    EXPECT_EQ(panel.DoubleClick(nullptr), 1);
    Press(60, 10);
    EXPECT_EQ(Current(), 1);
    panel.MouseUp(nullptr, 60, 10, 0);
    Click(60, 10);
    EXPECT_EQ(Current(), 2);
    // In the mark column a double click opens nothing.
    panel.MouseMove(10, 50);
    EXPECT_EQ(panel.DoubleClick(nullptr), -1);
    EXPECT_FALSE(panel.doubleClickLatch);
}

TEST_F(ViewList3DTest, LabelsShowSizesWithAtMostTwoDecimals) {
    CObject3D box, plane, camera, mesh;
    box.SetBox(100, 12.5, 12.25);
    plane.SetPlane(364, 273, 1, 1);
    camera.SetCamera({0, 0, 0, 600, 0, 0, 0, 45, false});
    camera.camera.defaultCamera = true;
    camera.name = "Camera1";
    CVertices3D v;
    CMesh3D f;
    for (int i = 0; i < 3; ++i) v.Add(i, i * i, 1);
    f.AddTriangle(0, 1, 2);
    mesh.SetMesh(v, f, 10, 30, 10);
    EXPECT_EQ(CMangaViewList3D::RowLabel(box), "Box [100 x 12.5 x 12.25 cm]");
    EXPECT_EQ(CMangaViewList3D::RowLabel(plane), "Plane [364 x 273 cm]");
    EXPECT_EQ(CMangaViewList3D::RowLabel(camera), "*Camera [45 deg]");
    EXPECT_EQ(CMangaViewList3D::RowName(camera), "*Camera1");
    EXPECT_EQ(CMangaViewList3D::RowLabel(mesh), "Obj [3 vertices]");
    CObject3D roof, stairs;
    roof.SetRoof(100, 20, 30.333, 0.5);
    stairs.SetStairway(80, 20, 20, 5);
    EXPECT_EQ(CMangaViewList3D::RowLabel(roof), "Roof [100 x 20 x 30.33 cm]");
    EXPECT_EQ(CMangaViewList3D::RowLabel(stairs), "Stairway [80 x 20 x 20 cm]");
}

}  // namespace
}  // namespace tavu
