#include "vector/object_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/point_in_polygon.h"
#include "vector/bezier_path.h"
#include "vector/manga_vector.h"
#include "vector/render_params.h"
#include "vector/vector_test_util.h"

using namespace tavu;

namespace {

using K = TMangaVectorProp;
using Points = CMangaVector::Points;
using testing_util::kNaN, testing_util::kInf;

TRenderParams Params(double scale = 1, bool view = false) {
    TRenderParams p;
    p.scaleX = p.scaleY = scale;
    p.viewFlag = view ? 1 : 0;
    return p;
}

// The largest distance from a point of ring a to the nearest point of ring b.
double RingGap(const Points& a, const Points& b) {
    double worst = 0;
    for (const auto& p : a) {
        double best = 1e300;
        for (const auto& q : b) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
        worst = std::max(worst, best);
    }
    return worst;
}

}  // namespace

// Each fillable kind's polygon holds a point well inside the shape and not one well outside,
// in the target's pixels at scale 2 with an offset.
TEST(ObjectGeometry, FilledPolygonsHoldTheirInteriorAndNotTheirExterior) {
    CImage32 target(400, 400);
    TRenderParams p = Params(2);
    p.offsetX = 10;
    p.offsetY = 20;
    struct Case {
        const char* what;
        void (*make)(CMangaVector&);
        double inX, inY, outX, outY;  // canvas points
    };
    const Case cases[] = {
        {"rect", [](CMangaVector& v) { v.SetRect(10, 10, 50, 30); }, 55, 35, 65, 35},
        {"round rect",
         [](CMangaVector& v) {
             v.SetRect(10, 10, 50, 30);
             v.prop.round = true;
         },
         35, 25, 11, 11},
        {"ellipse", [](CMangaVector& v) { v.SetEllipse(10, 10, 60, 40); }, 40, 48, 12, 12},
        {"polygon",
         [](CMangaVector& v) {
             v.SetPolygon({{10, 10}, {90, 10}, {10, 90}}, false, 1);
         },
         20, 20, 60, 60},
        {"round polygon",
         [](CMangaVector& v) {
             v.SetPolygon({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, true, 1);
         },
         50, 50, -10, 50},
        {"line",
         [](CMangaVector& v) {
             v.SetLine({{10, 50}, {90, 50}}, false, 1, 6);
         },
         50, 52, 50, 55},
        {"stroke",
         [](CMangaVector& v) {
             v.SetStroke({{10, 50, 1}, {50, 50, 1}, {90, 50, 1}}, 8, 0, true);
         },
         50, 53, 50, 56},
    };
    for (const Case& c : cases) {
        CMangaVector v;
        c.make(v);
        ASSERT_TRUE(BuildObjectGeometry(v, target, p)) << c.what;
        ASSERT_GE(v.shapePoints.size(), 3u) << c.what;
        EXPECT_TRUE(IsPointInPolygon(v.shapePoints, int(c.inX * 2 + 10), int(c.inY * 2 + 20))) << c.what;
        EXPECT_FALSE(IsPointInPolygon(v.shapePoints, int(c.outX * 2 + 10), int(c.outY * 2 + 20))) << c.what;
        EXPECT_TRUE(v.shape.rings.empty()) << c.what;
        // Not a drawing for the view: no editing outline.
        EXPECT_TRUE(v.outline.empty()) << c.what;
    }
}

TEST(ObjectGeometry, FramesKeepAOnePixelBorderLinesScaleFreely) {
    CImage32 target(100, 100);
    CMangaVector frame;
    frame.SetFrameRect(40, 40, 200, 100, 1);
    ASSERT_TRUE(BuildObjectGeometry(frame, target, Params(0.25)));
    ASSERT_EQ(frame.shape.rings.size(), 2u);
    ASSERT_EQ(frame.shape.rings[1].size(), 4u);
    EXPECT_EQ(frame.shape.rings[1][0].x, 10);
    EXPECT_EQ(frame.shape.rings[1][2].x, 60);
    EXPECT_EQ(frame.shape.rings[1][2].y, 35);
    // Ring 0 is the inner edge, one target pixel in.
    EXPECT_NEAR(RingGap(frame.shape.rings[0], frame.shape.rings[1]), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(frame.shape.rings[0][0].x, 11, 1e-9);
    EXPECT_NEAR(frame.shape.rings[0][0].y, 11, 1e-9);
    EXPECT_TRUE(frame.shapePoints.empty());

    CMangaVector poly;
    poly.SetFrame({{0, 0}, {100, 0}, {100, 100}}, 0);
    ASSERT_TRUE(BuildObjectGeometry(poly, target, Params(0.25)));
    ASSERT_EQ(poly.shape.rings.size(), 2u);
    EXPECT_EQ(poly.shape.rings[1][1].x, 25);

    CMangaVector line;
    line.SetLine({{0, 40}, {100, 40}}, false, 1, 1);
    ASSERT_TRUE(BuildObjectGeometry(line, target, Params(0.25)));
    double top = 1e9, bottom = -1e9;
    for (const auto& q : line.shapePoints) {
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    EXPECT_NEAR(bottom - top, 0.25, 1e-9);
}

TEST(ObjectGeometry, TooFewPointsBuildNothing) {
    CImage32 target(100, 100);
    CMangaVector poly, line, frame;
    poly.SetPolygon({{0, 0}, {50, 50}}, true, 1);
    line.SetLine({{5, 5}}, false, 1, 3);
    frame.SetFrame({}, 2);
    for (CMangaVector* v : {&poly, &line, &frame}) {
        v->shapePoints.assign(3, {1, 1});
        v->outline.assign(3, {1, 1});
        EXPECT_TRUE(BuildObjectGeometry(*v, target, Params(1, true)));
        EXPECT_TRUE(v->shapePoints.empty());
    }
    EXPECT_TRUE(frame.outline.empty());
    EXPECT_EQ(line.outline.size(), 1u);
}

TEST(ObjectGeometry, EditingOutlinesOfBoxesAndPointLists) {
    CImage32 target(100, 100);
    CMangaVector rect;
    rect.SetRect(10, 10, 40, 20);
    rect.rot = M_PI / 4;
    ASSERT_TRUE(BuildObjectGeometry(rect, target, Params(1, true)));
    ASSERT_EQ(rect.shapePoints.size(), 4u);
    // The filled corners are turned about the centre (30, 20); the handle ring is not.
    EXPECT_NEAR(rect.shapePoints[0].x, 30 + (-20 + 10) * M_SQRT1_2, 1e-9);
    ASSERT_EQ(rect.outline.size(), 9u);
    EXPECT_EQ(rect.outline[0].x, 10);
    EXPECT_EQ(rect.outline[0].y, 10);
    EXPECT_EQ(rect.outline[4].x, 50);
    EXPECT_EQ(rect.outline[4].y, 30);
    EXPECT_EQ(rect.outline[8].x, 10);

    CMangaVector poly, line, stroke, comic;
    const Points four = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    poly.SetPolygon(four, false, 1);
    line.SetLine(four, false, 1, 1);
    stroke.SetStroke({{1, 1, 1}, {2, 2, 1}, {3, 1, 1}}, 1, 0, true);
    comic.InitComicPage("p");
    for (CMangaVector* v : {&poly, &line, &stroke, &comic})
        ASSERT_TRUE(BuildObjectGeometry(*v, target, Params(1, true)));
    ASSERT_EQ(poly.outline.size(), 5u);
    EXPECT_EQ(poly.outline[4].x, poly.outline[0].x);
    EXPECT_EQ(poly.outline[4].y, poly.outline[0].y);
    EXPECT_EQ(line.outline.size(), 4u);
    EXPECT_EQ(stroke.outline.size(), 3u);
    EXPECT_TRUE(comic.outline.empty());

    // A drawing that is not for the view leaves the editing outline alone.
    poly.points.pop_back();
    ASSERT_TRUE(BuildObjectGeometry(poly, target, Params(2)));
    EXPECT_EQ(poly.outline.size(), 5u);
}

TEST(ObjectGeometry, TheDragOffsetMovesBothTheShapeAndTheHandles) {
    CImage32 target(200, 200);
    CMangaVector rect;
    rect.SetRect(5, 0, 10, 10);
    TRenderParams p = Params(2, true);
    p.moveX = 10;
    p.offsetX = 7;
    ASSERT_TRUE(BuildObjectGeometry(rect, target, p));
    EXPECT_EQ(rect.shapePoints[0].x, 30 + 7);
    EXPECT_EQ(rect.outline[0].x, 15);
}

// A turned stroke is culled when it lies wholly above the target; unturned it is not, but with
// its points beside the target no outline is built.
TEST(ObjectGeometry, StrokesBesideTheTarget) {
    CImage32 target(100, 100);
    CMangaVector stroke;
    stroke.SetStroke({{10, -200, 1}, {50, -150, 1}}, 10, 0, true);
    stroke.rot = 0.1;
    stroke.outline.assign(2, {0, 0});
    EXPECT_FALSE(BuildObjectGeometry(stroke, target, Params(1, true)));
    EXPECT_TRUE(stroke.shapePoints.empty());
    EXPECT_TRUE(stroke.outline.empty());
    stroke.rot = 0;
    EXPECT_TRUE(BuildObjectGeometry(stroke, target, Params(1, true)));
    EXPECT_TRUE(stroke.shapePoints.empty());
    EXPECT_EQ(stroke.outline.size(), 2u);
    // Within half the width of the target's top edge the stroke is built.
    stroke.strokePoints = {{10, -4, 1}, {50, -4, 1}};
    EXPECT_TRUE(BuildObjectGeometry(stroke, target, Params(1, true)));
    EXPECT_FALSE(stroke.shapePoints.empty());
}

// A sharp turn between two smooth points pinches the stroke to a point there; at a three-point
// stroke the ends count as corners too, so nothing is pinched.
TEST(ObjectGeometry, StrokeWidthsPinchAtIsolatedSharpCorners) {
    const Points five = {{0, 0}, {10, 0}, {20, 0}, {10, 1}, {0, 1}};
    CBezierPath path;
    std::vector<bool> corners;
    ASSERT_TRUE(path.SetSmoothOpenCorners(five, 1.0, corners));
    const std::vector<double> pressures = {0.5, 0.6, 0.7, 0.8, 0.9};
    EXPECT_EQ(StrokeOutlineWidths(pressures, corners, false), (std::vector<double>{1, 1, 0, 1, 1}));
    EXPECT_EQ(StrokeOutlineWidths(pressures, corners, true), (std::vector<double>{0.5, 0.6, 0, 0.8, 0.9}));

    const Points three = {{0, 0}, {20, 0}, {0, 1}};
    ASSERT_TRUE(path.SetSmoothOpenCorners(three, 1.0, corners));
    EXPECT_EQ(StrokeOutlineWidths({1, 1, 1}, corners, false), (std::vector<double>{1, 1, 1}));
    // Flags that do not match the points change nothing.
    EXPECT_EQ(StrokeOutlineWidths({0.5, 0.5, 0.5}, {true}, true), (std::vector<double>{0.5, 0.5, 0.5}));

    // In the outline, the pinched corner is a point both sides pass through.
    CImage32 target(100, 100);
    CMangaVector stroke;
    stroke.SetStroke({{10, 10, 1}, {40, 10, 1}, {70, 10, 1}, {40, 12, 1}, {10, 12, 1}}, 6, 0, false);
    ASSERT_TRUE(BuildObjectGeometry(stroke, target, Params()));
    int atCorner = 0;
    for (const auto& q : stroke.shapePoints) {
        if (std::hypot(q.x - 70, q.y - 10) < 1e-6) ++atCorner;
    }
    EXPECT_GE(atCorner, 2);
}

// Picking reads the polygon of the view's own drawing: a thumbnail or a composite drawn later
// rebuilds shapePoints for its target but leaves the view's polygon as the view drew it.
TEST(ObjectGeometry, TheViewsPolygonSurvivesOtherDrawings) {
    CImage32 view(800, 600), thumb(40, 40);
    CMangaVector rect;
    rect.SetRect(100, 100, 200, 100);
    TRenderParams inView = Params(1, true);
    inView.offsetX = -50;
    ASSERT_TRUE(BuildObjectGeometry(rect, view, inView));
    const Points seen = rect.viewShapePoints;
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].x, 50);
    EXPECT_TRUE(IsPointInPolygon(rect.viewShapePoints, 60, 110));

    ASSERT_TRUE(BuildObjectGeometry(rect, thumb, Params(0.1)));
    EXPECT_EQ(rect.shapePoints[0].x, 10);
    ASSERT_EQ(rect.viewShapePoints.size(), 4u);
    EXPECT_EQ(rect.viewShapePoints[0].x, 50);
    EXPECT_TRUE(IsPointInPolygon(rect.viewShapePoints, 60, 110));
    // The view drops its caches before it draws a layer again; an object it then leaves out
    // cannot be picked.
    rect.ClearOutline();
    EXPECT_TRUE(rect.viewShapePoints.empty());
    EXPECT_FALSE(rect.shapePoints.empty());

    // The renderer's ring around a drawn picture joins the view's polygon only in view drawings.
    CMangaVector img;
    img.SetImage32(CImage32(10, 10), K::kImage);
    ASSERT_TRUE(BuildObjectGeometry(img, view, inView));
    AppendDrawnRectangle(img, inView, 5, 6, 10, 20);
    ASSERT_TRUE(BuildObjectGeometry(img, thumb, Params(0.5)));
    AppendDrawnRectangle(img, Params(0.5), 0, 0, 5, 5);
    ASSERT_EQ(img.shapePoints.size(), 9u);
    EXPECT_EQ(img.shapePoints[4].x, 5);
    ASSERT_EQ(img.viewShapePoints.size(), 9u);
    EXPECT_EQ(img.viewShapePoints[4].x, 15);
    EXPECT_EQ(img.viewShapePoints[4].y, 26);
    EXPECT_EQ(img.viewShapePoints[8].x, 5);
    EXPECT_EQ(img.viewShapePoints[1].x, 10);
}

// Render parameters and stored values that are not finite, or absurdly large, build nothing
// drawable and never reach an integer conversion unchecked.
TEST(ObjectGeometry, HostileNumbersBuildNothing) {
    CImage32 target(100, 100);
    struct Case {
        const char* what;
        double scale, offset;
        double rot;
        int32_t lineWidth;
    };
    const Case cases[] = {
        {"nan scale", kNaN, 0, 0, 2},          {"infinite offset", 1, kInf, 0, 2},
        {"huge scale", 1e308, 1e308, 0, 2},    {"nan rotation", 1, 0, kNaN, 2},
        {"widest line", 1, 0, 0.5, INT32_MAX},
    };
    for (const Case& c : cases) {
        TRenderParams p = Params(c.scale, true);
        p.offsetX = c.offset;
        CMangaVector rect, round, ellipse, frect, poly, rpoly, line, frame, stroke;
        rect.SetRect(1, 1, 50, 50);
        round.SetRect(1, 1, 50, 50);
        round.prop.round = true;
        ellipse.SetEllipse(1, 1, 50, 50);
        frect.SetFrameRect(1, 1, 50, 50, 2);
        poly.SetPolygon({{1, 1}, {50, 1}, {1, 50}}, false, 1);
        rpoly.SetPolygon({{1, 1}, {50, 1}, {1, 50}}, true, 1);
        line.SetLine({{1, 1}, {50, 50}}, false, 1, 2);
        frame.SetFrame({{1, 1}, {50, 1}, {1, 50}}, 2);
        stroke.SetStroke({{1, 1, 1}, {20, 30, 0.5}, {50, 50, 1}}, 2, 0, true);
        for (CMangaVector* v : {&rect, &round, &ellipse, &frect, &poly, &rpoly, &line, &frame, &stroke}) {
            v->rot = c.rot;
            v->prop.lineWidth = c.lineWidth;
            BuildObjectGeometry(*v, target, p);
            for (const auto& q : v->shapePoints) {
                ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y))
                    << c.what << " kind " << int(v->prop.kind);
            }
            for (const auto& ring : v->shape.rings) {
                for (const auto& q : ring) {
                    ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << c.what << " frame";
                }
            }
        }
    }
}
