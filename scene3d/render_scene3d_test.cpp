// The line renderer: the line art of the primitives against pictures kept with the tests, and
// the rules of drawing order, culling, fading, the horizon, the guides and the handles.
#include "scene3d/render_scene3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "image/blt_info.h"
#include "image/test_fixture_path.h"
#include "image/test_png.h"
#include "scene3d/objects3d_list.h"

namespace tavu {
namespace {

constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kNoShadow = 0xffff0000;

// A scene with its own object list.
struct Scene {
    CObjects3DList list;
    CScene3D scene;
    Scene() { scene.SetObjectList(&list); }
    CObject3D* Add() { return list.AddObject(nullptr); }
};

// The callers' protocol: white lines, shadows keyed on red, the shadows blended in at 16.
struct Picture {
    CImage32 lines, shadows;
    Picture(CScene3D& scene, int32_t w, int32_t h, const NRECT& rect) : lines(w, h), shadows(w, h) {
        lines.Fill(kWhite);
        shadows.Fill(kNoShadow);
        RenderScene3D(scene, lines, shadows, rect);
    }
    Picture(CScene3D& scene, int32_t w, int32_t h) : Picture(scene, w, h, NRECT(0, 0, w, h)) {}
    CImage32 Blended() const {
        CImage32 out(lines);
        TBltInfo32 op;
        op.mode = 5;
        op.keyColor = kNoShadow;
        op.opacity = 16;
        out.BltImage(op, 0, 0, shadows);
        return out;
    }
};

int64_t Count(const CImage32& image, const std::function<bool(uint32_t)>& test) {
    int64_t n = 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) n += test(image.GetPixel(x, y));
    return n;
}

int64_t Inked(const CImage32& image) {
    return Count(image, [](uint32_t c) { return c != kWhite; });
}

// A ground (stage) plane and one primitive seen from a fixed camera, against its kept picture.
TEST(RenderScene3D, LineArtMatchesTheKeptPictures) {
    struct Case {
        const char* name;
        std::function<void(CObject3D*)> make;
        double yaw, pitch;
    };
    const Case cases[] = {
        {"box",
         [](CObject3D* o) {
             o->SetBox(160, 120, 100);
             o->divlong = 4;
             o->divshort = 2;
         },
         0.5, -0.45},
        {"roof",
         [](CObject3D* o) {
             o->color = 0xff0000c0;
             o->SetRoof(200, 90, 140, 0.5);
         },
         -0.6, -0.35},
        {"stairway",
         [](CObject3D* o) {
             o->color = 0xff006000;
             o->SetStairway(120, 25, 30, 6);
             o->pz = -90;
         },
         -0.7, -0.35},
    };
    for (const Case& c : cases) {
        Scene s;
        CObject3D* ground = s.Add();
        ground->color = 0xff808080;
        ground->stage = true;
        ground->SetPlane(400, 400, 1, 1);
        ground->divlong = ground->divshort = 8;
        c.make(s.Add());
        s.scene.camera.ry = c.yaw;
        s.scene.camera.rx = c.pitch;
        s.scene.camera.distance = 700;
        s.scene.camera.UpdateEye();
        const CImage32 drawn = Picture(s.scene, 200, 150).Blended();

        const std::string kept = TestFixturePath(std::string("testdata/scene_") + c.name + ".png");
        CImage32 picture;
        const bool read = testtools::ReadPng(kept, picture);
        int64_t off = -1;
        if (read && picture.width == drawn.width && picture.height == drawn.height) {
            off = 0;
            for (int32_t y = 0; y < drawn.height; ++y)
                for (int32_t x = 0; x < drawn.width; ++x) off += drawn.GetPixel(x, y) != picture.GetPixel(x, y);
        }
        // Rounding may move the odd pixel at a line's end, nothing more.
        if (off < 0 || off * 100 > Inked(drawn)) {
            const std::string actual = std::string(::testing::TempDir()) + "scene_" + c.name + "_actual.png";
            testtools::WritePng(actual, drawn);
            ADD_FAILURE() << c.name << ": " << off << " pixels differ from " << kept << "; this run's picture: " << actual;
        }
    }
}

// The default camera straight at a box of 100 in the middle of a 640 x 480 picture.
struct BoxScene : Scene {
    CObject3D* box;
    BoxScene() {
        box = Add();
        box->SetBox(100, 100, 100);
    }
};

TEST(RenderScene3D, CamerasAndHiddenObjectsDrawNothing) {
    Scene empty;
    const Picture nothing(empty.scene, 320, 240);
    Scene s;
    s.Add()->SetCamera(TCamera3DBlock{0, 0, 0, 50, 0, 0, 0, 90, true});
    CObject3D* hidden = s.Add();
    hidden->SetBox(100, 100, 100);
    hidden->visible = false;
    const Picture drawn(s.scene, 320, 240);
    EXPECT_EQ(Inked(drawn.lines), Inked(nothing.lines));
    EXPECT_TRUE(drawn.shadows.IsFilledWith(kNoShadow));

    hidden->visible = true;
    const Picture shown(s.scene, 320, 240);
    EXPECT_GT(Inked(shown.lines), Inked(nothing.lines));
    EXPECT_FALSE(shown.shadows.IsFilledWith(kNoShadow));

    // Without an object list nothing at all happens.
    CScene3D alone;
    CImage32 lines(32, 24), shadows(32, 24);
    lines.Fill(kWhite);
    shadows.Fill(kNoShadow);
    RenderScene3D(alone, lines, shadows, NRECT(0, 0, 32, 24));
    EXPECT_TRUE(lines.IsFilledWith(kWhite));
}

// No depth buffer: where lines meet, the later drawing wins. Stage planes go first wherever they
// are, and objects at the same depth keep their list order.
TEST(RenderScene3D, StagePlanesFirstThenFarthestToNearest) {
    Scene s;
    CObject3D* red = s.Add();
    red->SetBox(100, 100, 100);
    CObject3D* green = s.Add();
    green->color = 0xff00ff00;
    green->SetBox(100, 100, 100);
    CObject3D* stage = s.Add();
    stage->color = 0xff0000ff;
    stage->stage = true;
    stage->SetPlane(100, 100, 1, 1);
    stage->pz = -150;  // nearer to the camera than either box
    const Picture p(s.scene, 640, 480);
    EXPECT_EQ(Count(p.lines, [](uint32_t c) { return c == 0xffff0000; }), 0);
    EXPECT_GT(Count(p.lines, [](uint32_t c) { return c == 0xff00ff00; }), 0);
    EXPECT_GT(Count(p.lines, [](uint32_t c) { return c == 0xff0000ff; }), 0);
    // Moved onto the boxes' footprint, the stage is drawn over by their bottom edges; it casts no
    // shadow, so the shadows are those of the boxes alone.
    stage->pz = 0;
    const Picture q(s.scene, 640, 480);
    const int64_t blue = Count(q.lines, [](uint32_t c) { return c == 0xff0000ff; });
    EXPECT_LT(blue, Count(p.lines, [](uint32_t c) { return c == 0xff0000ff; }) / 3);
    stage->visible = false;
    const Picture r(s.scene, 640, 480);
    EXPECT_EQ(Count(q.shadows, [](uint32_t c) { return c != kNoShadow; }),
              Count(r.shadows, [](uint32_t c) { return c != kNoShadow; }));
}

TEST(RenderScene3D, CullingHidesTheFacesTurnedAwayFromClosedSolids) {
    BoxScene s;
    const int64_t all = Inked(Picture(s.scene, 640, 480).lines);
    s.scene.culling = true;
    const int64_t front = Inked(Picture(s.scene, 640, 480).lines);
    EXPECT_LT(front, all);
    EXPECT_GT(front, all / 3);
    // Planes and stairways are open: culling keeps all their faces.
    s.box->SetStairway(100, 20, 20, 4);
    s.scene.culling = false;
    const int64_t stairs = Inked(Picture(s.scene, 640, 480).lines);
    s.scene.culling = true;
    EXPECT_EQ(Inked(Picture(s.scene, 640, 480).lines), stairs);

    // A slab reaching behind the camera: its top, turned up towards the eye, stays, although its
    // near corners lie behind the camera plane, where projecting them would mirror the face.
    s.box->SetBox(1600, 10, 1600);
    s.box->py = -10;
    s.scene.camera.rx = -0.2;
    s.scene.camera.UpdateEye();
    s.scene.culling = false;
    const Picture open(s.scene, 640, 480);
    s.scene.culling = true;
    const Picture culled(s.scene, 640, 480);
    // Every other face is turned away, so the top alone is left; its far edge is drawn.
    const CVector3 far = CMatrix4::TransformPoint(s.scene.GetViewMatrix(), CVector3(0, 0, 800));
    const CVector2<double> at = s.scene.Project(far);
    EXPECT_EQ(open.lines.GetPixel(320, int32_t(at.y)), 0xffff0000u);
    EXPECT_EQ(culled.lines.GetPixel(320, int32_t(at.y)), 0xffff0000u);
    EXPECT_LT(Inked(culled.lines), Inked(open.lines));
}

TEST(RenderScene3D, UnselectedObjectsFadeWhileTheSnapLooksAtTheScene) {
    Scene s;
    CObject3D* a = s.Add();
    a->SetBox(100, 100, 100);
    a->px = -150;
    CObject3D* b = s.Add();
    b->SetBox(100, 100, 100);
    b->px = 150;
    s.list.objects.SetCurrent(1);
    s.scene.fadeUnselected = true;
    const Picture p(s.scene, 640, 480);
    EXPECT_GT(Count(p.lines, [](uint32_t c) { return c == 0xffffc4c4; }), 0);
    EXPECT_GT(Count(p.lines, [](uint32_t c) { return c == 0xffff0000; }), 0);
    EXPECT_GT(Count(p.shadows, [](uint32_t c) { return c == 0xff000000; }), 0);
    EXPECT_GT(Count(p.shadows, [](uint32_t c) { return c == 0xff808080; }), 0);
}

TEST(RenderScene3D, HorizonAcrossThePictureWhereItLies) {
    Scene s;
    s.scene.camera.rx = -0.1;
    s.scene.camera.UpdateEye();
    // Level for a level camera: tan(0.1) of the diagonal above the middle.
    const int32_t y = 240 - int32_t(std::tan(0.1) * 800);
    const Picture p(s.scene, 640, 480);
    EXPECT_NE(p.lines.GetPixel(0, y), kWhite);
    EXPECT_NE(p.lines.GetPixel(639, y), kWhite);
    EXPECT_EQ(p.lines.GetPixel(320, y - 3), kWhite);
    // Black at opacity 96 over white.
    EXPECT_EQ(p.lines.GetPixel(320, y), 0xff9e9e9eu);

    // A picture more than four times wider than high still gets it to both sides.
    const Picture wide(s.scene, 2400, 300);
    const int32_t wy = 150 - int32_t(std::tan(0.1) * std::hypot(2400.0, 300.0));
    EXPECT_NE(wide.lines.GetPixel(2399, wy), kWhite);
    EXPECT_NE(wide.lines.GetPixel(0, wy), kWhite);

    // Looking steeply down, the horizon lies far above the picture and is not drawn.
    s.scene.camera.rx = -1.2;
    s.scene.camera.UpdateEye();
    EXPECT_TRUE(Picture(s.scene, 640, 480).lines.IsFilledWith(kWhite));
    // Turned round, the camera still finds it.
    s.scene.camera.rx = -0.1;
    s.scene.camera.ry = 3.5;
    s.scene.camera.UpdateEye();
    EXPECT_EQ(Picture(s.scene, 640, 480).lines.GetPixel(320, y), 0xff9e9e9eu);
}

TEST(RenderScene3D, GuidesOfTheSelectedBox) {
    BoxScene s;
    Scene other;
    const Picture p(s.scene, 640, 480);
    // Each face gives one entry per pair of opposite edges.
    EXPECT_EQ(s.scene.vanishingPoints.size() + s.scene.parallelDirections.size(), 12u);
    // Seen from above at 30 degrees, the vertical edges meet below the picture and the depth
    // edges on the horizon, both on the middle column; the width edges stay level.
    auto has = [&](double x, double y) {
        for (const auto& v : s.scene.vanishingPoints)
            if (std::fabs(v.x - x) < 1e-6 && std::fabs(v.y - y) < 1e-6) return true;
        return false;
    };
    EXPECT_TRUE(has(320, 240 + 800 * std::sqrt(3.0)));
    EXPECT_TRUE(has(320, 240 - 800 / std::sqrt(3.0)));
    for (double a : s.scene.parallelDirections) EXPECT_NEAR(std::sin(a), 0, 1e-9);

    // A render that does not record leaves them; one whose current object gives none empties them.
    s.scene.recordGuides = false;
    s.box->px = 40;
    Picture(s.scene, 640, 480);
    EXPECT_TRUE(has(320, 240 + 800 * std::sqrt(3.0)));
    s.scene.recordGuides = true;
    s.Add()->SetCamera(TCamera3DBlock{});
    Picture(s.scene, 640, 480);
    EXPECT_TRUE(s.scene.vanishingPoints.empty());
    EXPECT_TRUE(s.scene.parallelDirections.empty());
}

TEST(RenderScene3D, HandlesAndMeshFrameOfTheSelectedObject) {
    BoxScene s;
    CImage32 handle(5, 5);
    handle.Fill(0xff0000ff);
    handle.SetPixel(0, 0, 0xff00ff00);
    s.scene.handleImageX = &handle;
    const Picture p(s.scene, 640, 480);
    // The x handle sits at the middle of the first edge of the top: (0, 100, 50) in the box.
    const CVector3 middle = CMatrix4::TransformPoint(s.scene.GetViewMatrix(), CVector3(0, 100, 50));
    const CVector2<double> at = s.scene.Project(middle);
    EXPECT_EQ(p.lines.GetPixel(int32_t(at.x), int32_t(at.y)), 0xff00ff00u);
    EXPECT_EQ(Count(p.lines, [](uint32_t c) { return c == 0xff00ff00; }), 1);
    EXPECT_EQ(Count(p.lines, [](uint32_t c) { return c == 0xff0000ff; }), 0);

    // A mesh draws its own edges one pixel wide and, while selected, its scaled bounding box
    // two pixels wide in its colour.
    Scene m;
    CVertices3D points;
    points.Add(-1, 0, -1);
    points.Add(1, 0, -1);
    points.Add(0, 1, 1);
    CMesh3D faces;
    faces.AddTriangle(0, 1, 2);
    CObject3D* mesh = m.Add();
    mesh->color = 0xff123456;
    mesh->SetMesh(points, faces, 100, 100, 100);
    const Picture selected(m.scene, 640, 480);
    const int64_t framed = Count(selected.lines, [](uint32_t c) { return (c & 0xffffff) == 0x123456; });
    m.Add()->SetCamera(TCamera3DBlock{});  // now the camera is current
    const Picture plain(m.scene, 640, 480);
    const int64_t edges = Count(plain.lines, [](uint32_t c) { return (c & 0xffffff) == 0x123456; });
    EXPECT_GT(edges, 0);
    EXPECT_GT(framed, 3 * edges);
}

// Cameras inside objects, objects behind the camera, zero sizes, far-off coordinates: lines are
// cut at the near plane and nothing is drawn from a point that does not project.
TEST(RenderScene3D, DegenerateViewsDrawSafely) {
    for (int i = 0; i < 6; ++i) {
        BoxScene s;
        s.scene.culling = i & 1;
        switch (i) {
            case 0:
                s.scene.camera.distance = 0;  // the eye on the box's floor
                break;
            case 1:
                s.box->pz = -2000;  // wholly behind the camera
                break;
            case 2:
                s.scene.camera.angle = 179.9999;
                break;
            case 3:
                s.box->SetBox(1e300, 1e300, 1e300);
                break;
            case 4:
                s.scene.camera.angle = 1e-9;
                break;
            default:
                s.box->SetBox(0, 0, 0);
                break;
        }
        s.scene.camera.UpdateEye();
        Picture(s.scene, 64, 48);
        Picture(s.scene, 64, 48, NRECT(0, 0, 0, 0));
        for (const auto& v : s.scene.vanishingPoints) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << i;
    }
    BoxScene behind;
    behind.box->pz = -2000;
    const Picture p(behind.scene, 640, 480);
    EXPECT_EQ(Count(p.lines, [](uint32_t c) { return c == 0xffff0000; }), 0);
    EXPECT_TRUE(p.shadows.IsFilledWith(kNoShadow));
}

}  // namespace
}  // namespace tavu
