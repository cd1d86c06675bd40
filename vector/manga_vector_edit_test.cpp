// Building, moving, scaling, snapping and turning vector objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"
#include "vector/vector_test_util.h"

using namespace tavu;

namespace {

using K = TMangaVectorProp;
using Points = CMangaVector::Points;
using testing_util::kNaN, testing_util::kInf;

struct EditDoc {
    CObjectCanvas canvas;
    explicit EditDoc(int32_t w = 100, int32_t h = 80) {
        canvas.width = w;
        canvas.height = h;
    }
};

// A two-fill gradient list so moves of the fills can be seen.
void AddTwoGradients(CMangaVector& v) {
    // The first gradient runs level from (1,2) to (11,2), the second straight down from (5,5) to
    // (5,25), so a mix-up of the axes shows in the numbers.
    v.fills.AddGradient(1, 2, 0xff000000, 11, 2, 0xffffffff, 0, 0, 0);
    v.fills.AddGradient(5, 5, 0xff000000, 5, 25, 0xffffffff, 0, 0, 0);
}

const TFillerGradient& Gradient(const CMangaVector& v, int i) {
    return v.fills.fills.items[i]->gradient;
}

// Everything a transform may change, for comparing an object with its earlier self.
struct Snapshot {
    NRECT rect;
    Points points;
    std::vector<CStrokePoint> strokes;
    double zoomx, zoomy;
    double gx0, gy0, gx1, gy1;
    uint32_t w32, h32;
    // Reads the first gradient unconditionally, so the object needs its fills before a snapshot is
    // taken. The lists are copied, so later changes to the object do not reach them.
    explicit Snapshot(const CMangaVector& v)
        : rect(v.rect),
          points(v.points),
          strokes(v.strokePoints),
          zoomx(v.prop.zoomx),
          zoomy(v.prop.zoomy),
          gx0(Gradient(v, 0).pointA.x),
          gy0(Gradient(v, 0).pointA.y),
          gx1(Gradient(v, 0).pointB.x),
          gy1(Gradient(v, 0).pointB.y),
          w32(v.tiles32.width),
          h32(v.tiles32.height) {}
    // Covers neither the kind, the line width nor the pixels; tests that depend on those compare
    // them separately. Coordinates get a small tolerance because turns may leave rounding errors,
    // while the rectangle, pressure and zooms must match exactly.
    void ExpectSame(const CMangaVector& v, const char* what) const {
        EXPECT_TRUE(rect == v.rect) << what << ": " << v.rect.x << "," << v.rect.y << "," << v.rect.width
                                    << "," << v.rect.height;
        // The sizes are asserted, not just expected, because the loop indexes both lists. A failed
        // assertion leaves this function but not the calling test.
        ASSERT_EQ(points.size(), v.points.size()) << what;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, v.points[i].x, 1e-9) << what;
            EXPECT_NEAR(points[i].y, v.points[i].y, 1e-9) << what;
        }
        ASSERT_EQ(strokes.size(), v.strokePoints.size()) << what;
        for (size_t i = 0; i < strokes.size(); ++i) {
            EXPECT_NEAR(strokes[i].x, v.strokePoints[i].x, 1e-9) << what;
            EXPECT_NEAR(strokes[i].y, v.strokePoints[i].y, 1e-9) << what;
            EXPECT_EQ(strokes[i].pressure, v.strokePoints[i].pressure) << what;
        }
        EXPECT_EQ(zoomx, v.prop.zoomx) << what;
        EXPECT_EQ(zoomy, v.prop.zoomy) << what;
        EXPECT_NEAR(gx0, Gradient(v, 0).pointA.x, 1e-9) << what;
        EXPECT_NEAR(gy0, Gradient(v, 0).pointA.y, 1e-9) << what;
        EXPECT_NEAR(gx1, Gradient(v, 0).pointB.x, 1e-9) << what;
        EXPECT_NEAR(gy1, Gradient(v, 0).pointB.y, 1e-9) << what;
        EXPECT_EQ(w32, v.tiles32.width) << what;
        EXPECT_EQ(h32, v.tiles32.height) << what;
    }
};

// One object of each kind on the document, each with fills.
std::vector<std::unique_ptr<CMangaVector>> OneOfEachKind(CObjectCanvas* doc) {
    std::vector<std::unique_ptr<CMangaVector>> list;
    auto add = [&]() -> CMangaVector& {
        // Each object has its own allocation, so a reference returned by add stays valid while the
        // list grows.
        list.push_back(std::make_unique<CMangaVector>());
        list.back()->SetOwner(doc);
        return *list.back();
    };
    add().SetRect(10, 20, 30, 5);
    add().SetEllipse(40, 10, 20, 60);
    add().SetFrameRect(0, 0, 50, 40, 3);
    add().SetPolygon({{10, 20}, {90, 25}, {50, 70}}, false, 1);
    add().SetLine({{1, 1}, {99, 79}}, false, 1, 2);
    add().SetFrame({{5, 5}, {60, 5}, {60, 50}}, 2);
    add().SetStroke({{3, 4, 0.25}, {30, 40, 0.75}}, 4, 0.1, true);
    {
        // A picture zoomed unevenly: its displayed extent is 80 x 10.
        CImage32 pic(40, 20);
        pic.Fill(0);
        // One coloured corner on an empty picture lets a test see whether the pixels came back as
        // well as the size.
        pic.SetPixel(0, 0, 0xffff0000);
        CMangaVector& img = add();
        img.SetImage32(pic, K::kImage);
        // With the document's own resolution the display factor is the zoom alone.
        img.prop.dpi = doc->GetDpi();
        img.prop.zoomx = 2;
        img.prop.zoomy = 0.5;
        // Has to follow SetImage32, which puts the rectangle back at the origin.
        img.SetPosition(7, 9);
    }
    {
        CMangaVector& text = add();
        text.InitText("t");
        // InitText sets no rectangle, so the text gets its area here.
        text.rect.Set(3, 4, 30, 12);
    }
    add().InitScene3D("s");
    add().InitComicPage("page");
    for (auto& v : list) AddTwoGradients(*v);
    return list;
}

}  // namespace

TEST(MangaVectorBuild, FrameRectanglesTurnNegativeSizesAroundRectanglesKeepThem) {
    CMangaVector frame;
    // Both axes turn around: 10 - 30 = -20 and 20 - 40 = -20, with sizes 30 and 40. The width 2.7
    // is cut to 2, not rounded to 3.
    ASSERT_TRUE(frame.SetFrameRect(10, 20, -30, -40, 2.7));
    EXPECT_EQ(frame.prop.kind, K::kFrameRect);
    EXPECT_TRUE(frame.rect == NRECT(-20, -20, 30, 40));
    EXPECT_EQ(frame.prop.lineWidth, 2);

    CMangaVector rect;
    ASSERT_TRUE(rect.SetRect(10, 20, -30, -40));
    EXPECT_TRUE(rect.rect == NRECT(10, 20, -30, -40));
    // Truncation goes towards zero on both sides: -3.9 gives -3, where rounding down would give
    // -4, and the height -5.5 gives -5 with its sign kept.
    ASSERT_TRUE(rect.SetEllipse(-3.9, 3.9, 5.5, -5.5));
    EXPECT_EQ(rect.prop.kind, K::kEllipse);
    EXPECT_TRUE(rect.rect == NRECT(-3, 3, 5, -5));
}

// A builder gives the kind its geometry and leaves the geometry of the other kinds alone; a list
// handed back to its own object stays as it is.
TEST(MangaVectorBuild, BuildersKeepTheGeometryOfOtherKinds) {
    CMangaVector v;
    v.SetRect(1, 2, 3, 4);
    ASSERT_TRUE(v.SetPolygon({{0, 0}, {5, 0}, {5, 5}}, true, 0.5));
    EXPECT_TRUE(v.rect == NRECT(1, 2, 3, 4));
    ASSERT_TRUE(v.SetStroke({{9, 9, 1}}, 6.9, 0.3, false));
    EXPECT_EQ(v.points.size(), 3u);
    // The argument is a reference to the object's own list, so the builder must not empty or
    // refill it while reading.
    ASSERT_TRUE(v.SetLine(v.points, false, 0.5, 3.5));
    EXPECT_EQ(v.prop.kind, K::kLine);
    EXPECT_EQ(v.points.size(), 3u);
    EXPECT_EQ(v.prop.lineWidth, 3);
    EXPECT_EQ(v.strokePoints.size(), 1u);
    ASSERT_TRUE(v.SetFrame(v.points, 1.5));
    EXPECT_EQ(v.prop.kind, K::kFrame);
    EXPECT_TRUE(v.rect == NRECT(1, 2, 3, 4));
}

TEST(MangaVectorBuild, PicturesBecomeRastersAtTheirDepth) {
    CImage8 grey(30, 20);
    grey.Fill(0);
    grey.SetPixel(29, 19, 200);
    CMangaVector v;
    ASSERT_TRUE(v.SetImage8(grey, K::kImage));
    EXPECT_EQ(v.rasterDepth, 8);
    EXPECT_TRUE(v.rect == NRECT(0, 0, 30, 20));
    EXPECT_EQ(v.tiles8.GetPixel(29, 19), 200);
    // The mipmaps are built along with the raster: level 1 has half the width, 30 / 2 = 15.
    ASSERT_NE(v.mipmap8.levels[1], nullptr);
    EXPECT_EQ(v.mipmap8.levels[1]->width, 15u);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 10));
    bits.SetPixel(299, 9, 1);
    // The same object goes from an 8-bit to a 1-bit raster, so kind, depth and rectangle must all
    // follow the new grid.
    ASSERT_TRUE(v.SetImageTiles1(bits, K::kText));
    EXPECT_EQ(v.prop.kind, K::kText);
    EXPECT_EQ(v.rasterDepth, 1);
    EXPECT_TRUE(v.rect == NRECT(0, 0, 300, 10));
    // Clearing the source pixel afterwards shows that the object holds a deep copy and not a view
    // of the caller's grid.
    bits.SetPixel(299, 9, 0);
    EXPECT_EQ(v.tiles1.GetPixel(299, 9), 1);
    // The object's own grid handed back is kept as it is.
    ASSERT_TRUE(v.SetImageTiles1(v.tiles1, K::kImage));
    EXPECT_EQ(v.tiles1.GetPixel(299, 9), 1);
}

TEST(MangaVectorBuild, ScenesGetANewEmptyListAndKeepTheirCamera) {
    CMangaVector v;
    v.InitScene3D("one");
    // Put into the first list so that the count of 0 after the second InitScene3D speaks for a
    // fresh list.
    v.objects3D->AddObject(nullptr);
    v.scene.camera.distance = 50;
    // This pointer dangles once the second InitScene3D replaces the list. It must not be
    // dereferenced, and comparing addresses would prove nothing, since the allocator may reuse the
    // same one.
    const CObjects3DList* first = v.objects3D.get();
    v.InitScene3D("two");
    EXPECT_EQ(v.prop.kind, K::kScene3D);
    EXPECT_EQ(v.GetName(), "two");
    EXPECT_TRUE(v.rect == NRECT(0, 0, 640, 480));
    ASSERT_NE(v.objects3D, nullptr);
    EXPECT_EQ(v.objects3D->Count(), 0);
    // The scene must have been pointed at the new list; the old one no longer exists.
    EXPECT_EQ(v.scene.objects, v.objects3D.get());
    EXPECT_EQ(v.scene.camera.distance, 50);
    (void)first;

    CMangaVector t;
    t.InitText("label");
    EXPECT_EQ(t.prop.kind, K::kText);
    EXPECT_EQ(t.rasterDepth, 32);
}

// Files and scripts reach the builders and transforms with any number; what is not finite is
// refused and the object stays exactly as it was.
TEST(MangaVectorEdit, NumbersThatAreNotFiniteAreRefused) {
    EditDoc doc;
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no wrapper type.
        bool (*call)(CMangaVector&);
    };
    const Case cases[] = {
        {"rect x", [](CMangaVector& v) { return v.SetRect(kNaN, 0, 1, 1); }},
        {"ellipse h", [](CMangaVector& v) { return v.SetEllipse(0, 0, 1, kInf); }},
        {"frame rect width", [](CMangaVector& v) { return v.SetFrameRect(0, 0, 1, 1, kNaN); }},
        {"polygon point",
         [](CMangaVector& v) {
             // The bad value sits in the second point, so a check of the first point alone would
             // not catch it.
             return v.SetPolygon({{0, 0}, {kInf, 1}}, false, 1);
         }},
        {"polygon rate",
         [](CMangaVector& v) {
             return v.SetPolygon({{0, 0}}, true, kNaN);
         }},
        {"line width",
         [](CMangaVector& v) {
             return v.SetLine({{0, 0}, {1, 1}}, false, 1, -kInf);
         }},
        {"frame point",
         [](CMangaVector& v) {
             return v.SetFrame({{kNaN, 0}}, 1);
         }},
        {"stroke pressure",
         [](CMangaVector& v) {
             return v.SetStroke({{0, 0, kNaN}}, 1, 0, true);
         }},
        {"stroke ratio",
         [](CMangaVector& v) {
             return v.SetStroke({{0, 0, 1}}, 1, kInf, true);
         }},
        {"turn angle", [](CMangaVector& v) { return v.RotateAbout(kNaN, 0, 0); }},
        {"turn centre", [](CMangaVector& v) { return v.RotateAbout(1, kInf, 0); }},
        {"scale", [](CMangaVector& v) { return v.Scale(kInf, 1, false); }},
        {"scale y", [](CMangaVector& v) { return v.Scale(1, kNaN, true); }},
    };
    for (const Case& c : cases) {
        // One kind that uses points, one that uses strokePoints and one that uses rect, so a
        // refusal is tried against each sort of geometry.
        for (int8_t kind : {K::kPolygon, K::kStroke, K::kRect}) {
            CMangaVector v;
            v.SetOwner(&doc.canvas);
            // The builders leave each other's geometry alone, so after these three calls the
            // object carries points, a stroke and a rectangle at once, and a stray write to any of
            // them shows.
            v.SetPolygon({{1, 2}, {3, 4}, {5, 1}}, false, 1);
            v.SetStroke({{1, 2, 0.5}}, 2, 0, true);
            v.SetRect(1, 2, 3, 4);
            // SetRect ran last and left kRect, so the kind under test is written directly.
            v.prop.kind = kind;
            AddTwoGradients(v);
            const Snapshot before(v);
            // The snapshot holds only the zooms of the properties; this copy covers the kind, line
            // width and rates, which a builder would spoil if it wrote before it checked.
            const TMangaVectorProp prop = v.prop;
            EXPECT_FALSE(c.call(v)) << c.what;
            before.ExpectSame(v, c.what);
            EXPECT_EQ(v.prop.kind, prop.kind) << c.what;
            EXPECT_EQ(v.prop.lineWidth, prop.lineWidth) << c.what;
            EXPECT_EQ(v.prop.roundRate, prop.roundRate) << c.what;
            EXPECT_EQ(v.prop.minWidthRate, prop.minWidthRate) << c.what;
        }
    }
    // Huge finite values saturate instead of wrapping.
    CMangaVector v;
    // 1e300 and 3e9 both exceed INT32_MAX (2147483647) and stop there, -1e300 stops at INT32_MIN,
    // and 0.5 is cut to 0.
    ASSERT_TRUE(v.SetRect(1e300, -1e300, 3e9, 0.5));
    EXPECT_TRUE(v.rect == NRECT(INT32_MAX, INT32_MIN, INT32_MAX, 0));
    // Both coordinates already sit at their limits, so a plain integer sum would overflow here.
    v.Offset(INT32_MAX, INT32_MIN);
    EXPECT_EQ(v.rect.x, INT32_MAX);
    EXPECT_EQ(v.rect.y, INT32_MIN);
    ASSERT_TRUE(v.Scale(1e10, 1e10, false));
    EXPECT_EQ(v.rect.width, INT32_MAX);
    // A null pointer is refused because the size claims four bytes.
    EXPECT_FALSE(v.SetPictureData(nullptr, 4, "png"));
}

TEST(MangaVectorEdit, OffsetMovesTheGeometryAndEveryFill) {
    CMangaVector rect;
    rect.SetRect(10, 20, 30, 40);
    AddTwoGradients(rect);
    // The rectangle moves to 10 + 5 = 15 and 20 - 7 = 13 with its size unchanged. The fills take
    // the same step: 1 + 5 = 6 and 2 - 7 = -5 in the first, 5 + 5 = 10 and 25 - 7 = 18 in the
    // second.
    rect.Offset(5, -7);
    EXPECT_TRUE(rect.rect == NRECT(15, 13, 30, 40));
    EXPECT_EQ(Gradient(rect, 0).pointA.x, 6);
    EXPECT_EQ(Gradient(rect, 0).pointB.y, -5);
    EXPECT_EQ(Gradient(rect, 1).pointB.x, 10);
    EXPECT_EQ(Gradient(rect, 1).pointB.y, 18);

    CMangaVector poly;
    poly.SetPolygon({{0.5, 0.25}, {10, 10}}, false, 1);
    // A rectangle left on a polygon must stay put, since its points are its geometry.
    poly.rect.Set(1, 1, 1, 1);
    // Offset returns the object, so calls can be chained. Together they move by (2, 4), and the
    // fractions survive: 0.5 becomes 2.5 and 0.25 becomes 4.25.
    poly.Offset(3, 4).Offset(-1, 0);
    EXPECT_EQ(poly.points[0].x, 2.5);
    EXPECT_EQ(poly.points[0].y, 4.25);
    EXPECT_TRUE(poly.rect == NRECT(1, 1, 1, 1));

    CMangaVector stroke;
    stroke.SetStroke({{1, 1, 0.5}}, 1, 0, true);
    stroke.Offset(2, 2);
    EXPECT_EQ(stroke.strokePoints[0].x, 3);
    EXPECT_EQ(stroke.strokePoints[0].pressure, 0.5);
}

TEST(MangaVectorEdit, PositionAndHandles) {
    EditDoc doc(1000, 1000);
    CMangaVector poly;
    poly.SetPolygon({{1, 1}}, false, 1);
    // SetPosition does not place a path: GetLeft still gives 0 for the polygon.
    poly.SetPosition(5, 6);
    EXPECT_EQ(poly.GetLeft(), 0);

    CMangaVector img;
    img.SetOwner(&doc.canvas);
    CImage32 pic(200, 100);
    img.SetImage32(pic, K::kImage);
    img.prop.dpi = 300;  // shown at twice its size in a 600 dpi document
    // Together with the resolution the factors are 2 * 0.5 = 1 across and 2 * 0.25 = 0.5 down, so
    // the 200 x 100 picture covers 200 x 50.
    img.prop.zoomx = 0.5;
    img.prop.zoomy = 0.25;
    img.SetPosition(10, 20);
    EXPECT_EQ(img.GetLeft(), 10);
    EXPECT_EQ(img.GetTop(), 20);
    EXPECT_EQ(CMangaVector::GetHandleCount(), 8);
    // Handles run clockwise from the top left, even numbers at corners and odd ones at the middles
    // of sides. From (10,20) the far corner is (210,70), which puts the middles at x 110 and y 45.
    const double expect[8][2] = {{10, 20},  {110, 20}, {210, 20}, {210, 45},
                                 {210, 70}, {110, 70}, {10, 70},  {10, 45}};
    for (int i = 0; i < 8; ++i) {
        const CVector2<double> h = img.GetHandlePoint(i);
        EXPECT_EQ(h.x, expect[i][0]) << i;
        EXPECT_EQ(h.y, expect[i][1]) << i;
    }
    // An index just outside 0 to 7 on either side gives the point (0,0).
    for (int i : {8, -1}) {
        EXPECT_EQ(img.GetHandlePoint(i).x, 0);
        EXPECT_EQ(img.GetHandlePoint(i).y, 0);
    }
    // A resolution of 0 from a damaged file is shown at the document's resolution.
    img.prop.dpi = 0;
    EXPECT_EQ(img.GetDisplayFactorX(), 0.5);
    // Without the doubling the picture is 200 * 0.5 = 100 wide, so handle 4 lies at x 10 + 100 =
    // 110.
    EXPECT_EQ(img.GetHandlePoint(4).x, 110);
}

TEST(MangaVectorEdit, TurnsAboutAPointMovePathsOnly) {
    CMangaVector stroke;
    stroke.SetStroke({{20, 10, 0.5}}, 1, 0, true);
    // The point lies 10 to the right of the centre. With y pointing down, a positive quarter turn
    // takes it to 10 below, which is (10,20).
    EXPECT_TRUE(stroke.RotateAbout(M_PI / 2, 10, 10));
    EXPECT_NEAR(stroke.strokePoints[0].x, 10, 1e-9);
    EXPECT_NEAR(stroke.strokePoints[0].y, 20, 1e-9);
    EXPECT_EQ(stroke.strokePoints[0].pressure, 0.5);

    EditDoc doc;
    for (auto& v : OneOfEachKind(&doc.canvas)) {
        if (v->prop.IsPathKind()) continue;
        // These kinds get a point of their own, so a turn that moved points without looking at the
        // kind would be noticed.
        v->points = {{1, 2}};
        const Snapshot before(*v);
        // Leaving a rectangle, picture, text, scene or page unturned still counts as success,
        // unlike the refusal of a bad angle.
        EXPECT_TRUE(v->RotateAbout(1.0, 50, 50));
        before.ExpectSame(*v, "not a path");
    }
}

TEST(MangaVectorEdit, ScalingWorkedExamples) {
    CMangaVector poly;
    poly.SetPolygon({{10, 10}, {20, 40}}, false, 1);
    // With the last argument true the top-left corner (10,10) stays fixed: 10 + 10 * 2 = 30 and 10
    // + 30 * 3 = 100.
    poly.Scale(2, 3, true);
    EXPECT_EQ(poly.points[0].x, 10);
    EXPECT_EQ(poly.points[0].y, 10);
    EXPECT_EQ(poly.points[1].x, 30);
    EXPECT_EQ(poly.points[1].y, 100);

    CMangaVector frame;
    frame.SetFrame({{1, 1}, {4, 1}, {4, 4}}, 3);
    AddTwoGradients(frame);
    // With false the scale is about the origin, so positions are multiplied directly: 4 * 3 = 12,
    // and in the fill 11 * 2 = 22 and 2 * 3 = 6. The line has one width for both axes; 3 becomes
    // 7, between 3 * 2 and 3 * 3.
    frame.Scale(2, 3, false);
    EXPECT_EQ(frame.prop.lineWidth, 7);
    EXPECT_EQ(frame.points[2].y, 12);
    EXPECT_EQ(Gradient(frame, 0).pointB.x, 22);
    EXPECT_EQ(Gradient(frame, 0).pointA.y, 6);

    // Without points the scale stops before the fills.
    CMangaVector empty;
    empty.SetPolygon({}, false, 1);
    AddTwoGradients(empty);
    empty.Scale(2, 2, false);
    EXPECT_EQ(Gradient(empty, 0).pointB.x, 11);

    CMangaVector rect, img, text, scene;
    rect.SetRect(10, 20, 30, 40);
    // Scaling about the origin moves the corner too: (10,20) goes to (5,40). The next call keeps
    // the corner and doubles the width alone.
    rect.Scale(0.5, 2, false);
    EXPECT_TRUE(rect.rect == NRECT(5, 40, 15, 80));
    rect.Scale(2, 1, true);
    EXPECT_TRUE(rect.rect == NRECT(5, 40, 30, 80));
    img.SetImage32(CImage32(10, 10), K::kImage);
    img.SetPosition(10, 10);
    // A picture's rectangle holds its raster size, so it stays 10 x 10 and the zooms take up the
    // scale. Only the position moves, to 10 * 1.5 = 15 and 10 * 3 = 30.
    img.Scale(1.5, 3, false);
    EXPECT_TRUE(img.rect == NRECT(15, 30, 10, 10));
    EXPECT_EQ(img.prop.zoomx, 1.5);
    EXPECT_EQ(img.prop.zoomy, 3);
    text.InitText("t");
    text.rect.Set(10, 10, 8, 8);
    // Text moves with the scale but keeps its 8 x 8 size.
    text.Scale(2, 2, false);
    EXPECT_TRUE(text.rect == NRECT(20, 20, 8, 8));
    scene.InitScene3D("s");
    // A scene scales like a plain rectangle, 640 x 480 to 320 x 240, and takes no zoom for it.
    scene.Scale(0.5, 0.5, false);
    EXPECT_TRUE(scene.rect == NRECT(0, 0, 320, 240));

    CMangaVector stroke;
    stroke.SetStroke({{2, 2, 0.3}, {4, 6, 0.6}}, 10, 0, true);
    // The line width halves with the points, while pressure is a property of the sample and stays.
    stroke.Scale(0.5, 0.5, false);
    EXPECT_EQ(stroke.prop.lineWidth, 5);
    EXPECT_EQ(stroke.strokePoints[1].y, 3);
    EXPECT_EQ(stroke.strokePoints[1].pressure, 0.6);
}

TEST(MangaVectorEdit, SnappingRoundsPositionsAndPoints) {
    EditDoc doc;
    CMangaAlign align;
    CMangaSystem settings;
    CMangaVector rect;
    rect.SetRect(3, -4, 10, 10);
    rect.SnapToAlignment(&align, &settings, &doc.canvas);
    EXPECT_TRUE(rect.rect == NRECT(3, -4, 10, 10));

    CMangaVector poly;
    poly.SetPolygon({{1.4, 2.5}, {7.6, -0.7}, {-2.5, -2.6}, {0, 1}}, false, 1);
    // Written directly, because SetPolygon would refuse a list with this value.
    poly.points[3].x = kNaN;
    // Without an alignment object the call changes nothing, so 1.4 is still there.
    poly.SnapToAlignment(nullptr, &settings, &doc.canvas);
    EXPECT_EQ(poly.points[0].x, 1.4);
    poly.SnapToAlignment(&align, &settings, &doc.canvas);
    // Halves go up, not away from zero: 2.5 becomes 3 but -2.5 becomes -2, where std::round would
    // give -3. Other values go to the nearest whole number, so -0.7 becomes -1 and -2.6 becomes
    // -3.
    EXPECT_EQ(poly.points[0].x, 1);
    EXPECT_EQ(poly.points[0].y, 3);
    EXPECT_EQ(poly.points[1].x, 8);
    EXPECT_EQ(poly.points[1].y, -1);
    EXPECT_EQ(poly.points[2].x, -2);
    EXPECT_EQ(poly.points[2].y, -3);
    // A point that is not finite is left as it is.
    EXPECT_TRUE(std::isnan(poly.points[3].x));
    EXPECT_EQ(poly.points[3].y, 1);
}

TEST(MangaVectorTurn, QuarterTurnWorkedExamples) {
    EditDoc doc(100, 80);
    CMangaVector rect;
    rect.SetOwner(&doc.canvas);
    rect.SetRect(10, 20, 30, 5);
    rect.thumbnail.Resize(40, 13);
    rect.thumbnailMask.Resize(40, 13);
    // The distance to the bottom edge becomes the new x: 80 - 20 - 5 = 55. The old x becomes the
    // new y, and width and height change places, in the thumbnail and its mask as well.
    rect.Rotate90CW();
    EXPECT_TRUE(rect.rect == NRECT(55, 10, 5, 30));
    EXPECT_EQ(rect.thumbnail.width, 13);
    EXPECT_EQ(rect.thumbnail.height, 40);
    EXPECT_EQ(rect.thumbnailMask.width, 13);

    CMangaVector poly;
    poly.SetOwner(&doc.canvas);
    poly.SetPolygon({{10, 20}}, false, 1);
    // A point has no height to subtract: (10,20) goes to (80 - 20, 10) = (60,10).
    poly.Rotate90CW();
    EXPECT_EQ(poly.points[0].x, 60);
    EXPECT_EQ(poly.points[0].y, 10);

    // The picture turns with its rectangle: its top-left pixel goes to the top-right corner.
    CMangaVector img;
    img.SetOwner(&doc.canvas);
    CImage32 pic(100, 50);
    pic.Fill(0);
    pic.SetPixel(0, 0, 0xff0000ff);
    img.SetImage32(pic, K::kImage);
    img.Rotate90CW();
    EXPECT_EQ(img.tiles32.width, 50u);
    EXPECT_EQ(img.tiles32.height, 100u);
    EXPECT_EQ(img.tiles32.GetPixel(49, 0), 0xff0000ffu);
    // The mipmaps have to follow the turned raster, which is now 50 wide, so level 1 is 25; the
    // thumbnail takes the same upright shape.
    EXPECT_EQ(img.mipmap32.levels[1]->width, 25u);
    EXPECT_EQ(img.thumbnail.width, 20);
    EXPECT_EQ(img.thumbnail.height, 40);
}

TEST(MangaVectorTurn, MirrorOfAPlacedImageUsesItsDisplayedWidth) {
    EditDoc doc(1000, 500);
    CMangaVector img;
    img.SetOwner(&doc.canvas);
    CImage8 pic(200, 10);
    pic.Fill(0);
    pic.SetPixel(0, 9, 255);
    img.SetImage8(pic, K::kImage);
    img.prop.dpi = 300;
    img.prop.zoomx = 0.5;
    img.SetPosition(10, 30);
    // The factor across is 2 * 0.5 = 1, so the picture covers x 10 to 210 and its right edge sets
    // the new x, 1000 - 210 = 790. In the raster, column 0 becomes column 199.
    img.FlipHorizontal();
    EXPECT_EQ(img.rect.x, 1000 - 210);
    EXPECT_EQ(img.rect.y, 30);
    EXPECT_EQ(img.tiles8.GetPixel(199, 9), 255);
    EXPECT_EQ(img.tiles8.GetPixel(0, 9), 0);
    // The zoom down is untouched, so the 10 rows show as 20 and the lower edge lies at 50: the new
    // y is 450. The marked pixel moves from row 9 to row 0.
    img.FlipVertical();
    EXPECT_EQ(img.rect.y, 500 - (10 * 2 + 30));
    EXPECT_EQ(img.tiles8.GetPixel(199, 0), 255);
}

// An image zoomed unevenly keeps its look through a quarter turn: the zooms change axes with
// the raster, and the turned image covers the turned area.
TEST(MangaVectorTurn, QuarterTurnsOfUnevenlyZoomedImagesExchangeTheZooms) {
    EditDoc doc(300, 200);
    CMangaVector img;
    img.SetOwner(&doc.canvas);
    img.SetImage32(CImage32(100, 50), K::kImage);
    img.prop.zoomx = 2;
    img.prop.zoomy = 0.5;
    img.SetPosition(10, 20);  // covers x 10..210, y 20..45
    // The picture shows as 200 x 25. If the zooms stayed on their axes, the turned 50 x 100 raster
    // would show as 100 x 50 instead of 25 x 200.
    img.Rotate90CW();
    EXPECT_EQ(img.prop.zoomx, 0.5);
    EXPECT_EQ(img.prop.zoomy, 2);
    // Turned, the area becomes x 200 - 45 .. 200 - 20, y 10..210.
    EXPECT_EQ(img.rect.x, 155);
    EXPECT_EQ(img.rect.y, 10);
    EXPECT_EQ(img.tiles32.width * img.GetDisplayFactorX(), 25);
    EXPECT_EQ(img.tiles32.height * img.GetDisplayFactorY(), 200);

    CMangaVector left;
    left.SetOwner(&doc.canvas);
    left.SetImage32(CImage32(100, 50), K::kImage);
    left.prop.zoomx = 2;
    left.prop.zoomy = 0.5;
    left.SetPosition(10, 20);
    // Turning left, the old y becomes the new x, and the new y is the distance from the right
    // edge, 300 - 210 = 90.
    left.Rotate90CCW();
    EXPECT_EQ(left.rect.x, 20);
    EXPECT_EQ(left.rect.y, 300 - 210);
    EXPECT_EQ(left.prop.zoomx, 0.5);
}

// Turning the canvas four times the same way, or mirroring it twice, brings every object back:
// geometry, fills, rasters and zooms.
TEST(MangaVectorTurn, FourQuarterTurnsAndTwoMirrorsReturnEveryObject) {
    // Width and height differ, so a turn that measured from the wrong side would not come back.
    EditDoc doc(300, 200);
    auto objects = OneOfEachKind(&doc.canvas);
    struct Way {
        const char* what;
        void (CMangaVector::*turn)();
        int times;
        bool swapsCanvas;
    };
    const Way ways[] = {{"right", &CMangaVector::Rotate90CW, 4, true},
                        {"left", &CMangaVector::Rotate90CCW, 4, true},
                        {"half", &CMangaVector::Rotate180, 2, false},
                        {"mirror", &CMangaVector::FlipHorizontal, 2, false},
                        {"upside down", &CMangaVector::FlipVertical, 2, false}};
    for (const Way& way : ways) {
        // Snapshots are taken afresh for each way, so each is compared with its own start and not
        // with the end of the one before.
        std::vector<Snapshot> before;
        for (auto& v : objects) before.emplace_back(*v);
        // The snapshot compares only the raster's size; this pixel shows that its content returned
        // too.
        const uint32_t corner = objects[7]->tiles32.GetPixel(0, 0);
        for (int i = 0; i < way.times; ++i) {
            // On 300 x 200 the first rectangle goes right from (10,20) 30 x 5 to (175,10) 5 x 30,
            // then (260,175), (20,260) and back to (10,20). The second and fourth steps measure
            // from 300, the others from 200.
            for (auto& v : objects) ((*v).*way.turn)();
            // The canvas turns after its objects, as the document does it.
            if (way.swapsCanvas) std::swap(doc.canvas.width, doc.canvas.height);
        }
        for (size_t k = 0; k < objects.size(); ++k) before[k].ExpectSame(*objects[k], way.what);
        EXPECT_EQ(objects[7]->tiles32.GetPixel(0, 0), corner) << way.what;
    }
}

// Turns and mirrors measure from the owner's canvas. Without one they must leave everything as it
// is, the fills included, rather than turn a part of the object.
TEST(MangaVectorTurn, WithoutAnOwnerNothingTurns) {
    CMangaVector v;
    v.SetRect(1, 2, 3, 4);
    AddTwoGradients(v);
    const Snapshot before(v);
    v.Rotate90CW();
    v.FlipHorizontal();
    before.ExpectSame(v, "no owner");
}
