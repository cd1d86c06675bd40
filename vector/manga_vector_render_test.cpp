#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "vector/comic_page_render.h"
#include "vector/frame_guides.h"
#include "vector/manga_vector.h"
#include "vector/render_params.h"

using namespace tavu;

namespace {

using K = TMangaVectorProp;
using P = CVector2<double>;

struct RenderDoc {
    CObjectCanvas canvas;
    explicit RenderDoc(int32_t w = 400, int32_t h = 300) {
        canvas.width = w;
        canvas.height = h;
    }
};

CImage32 Blank(int32_t w, int32_t h, uint32_t colour = 0) {
    CImage32 image(w, h);
    image.Fill(colour);
    return image;
}

// Pixels whose alpha lies strictly between 0 and 255: the marks of anti-aliased edges.
int32_t CountPartial(const CImage32& image) {
    int32_t n = 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t a = image.GetPixel(x, y) >> 24;
            n += a != 0 && a != 255;
        }
    return n;
}

// The smallest rectangle holding every pixel that is not 0.
NRECT Ink(const CImage32& image) {
    NRECT r;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (image.GetPixel(x, y) != 0) r.UnionPoint(x, y);
    return r;
}

bool IsRed(uint32_t p) {
    return (p & 0x00ffffffu) == 0x00ff0000u;
}

void MakePicture(CMangaVector* v, CObjectCanvas* doc, int32_t w, int32_t h, uint32_t colour,
                 int8_t kind = K::kImage) {
    CImage32 pic(w, h);
    pic.Fill(colour);
    v->SetOwner(doc);
    ASSERT_TRUE(v->SetImage32(pic, kind));
}

}  // namespace

TEST(VectorRender, PlainRectangleIsStoredOrDrawnOntoTheTarget) {
    CMangaVector v;
    ASSERT_TRUE(v.SetRect(10, 20, 30, 5));
    v.prop.color = 0xff204060;
    CImage32 target = Blank(60, 40, 0x80123456);
    v.Render(&target, TRenderParams());
    EXPECT_EQ(Ink(target), NRECT(0, 0, 60, 40));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            const bool inside = x >= 10 && x < 40 && y >= 20 && y < 25;
            ASSERT_EQ(target.GetPixel(x, y), inside ? 0xff204060u : 0x80123456u) << x << "," << y;
        }
    // At alpha 128 onto transparent pixels the colour takes the object's alpha.
    v.prop.alpha = 128;
    target = Blank(60, 40);
    v.Render(&target, TRenderParams());
    EXPECT_EQ(target.GetPixel(10, 20), 0x80204060u);
    EXPECT_EQ(target.GetPixel(39, 24), 0x80204060u);
    EXPECT_EQ(Ink(target), NRECT(10, 20, 30, 5));
    // Kept with negative sizes, it covers the area on the other side of its corner.
    ASSERT_TRUE(v.SetRect(40, 25, -30, -5));
    CImage32 mirrored = Blank(60, 40);
    v.Render(&mirrored, TRenderParams());
    EXPECT_EQ(Ink(mirrored), NRECT(10, 20, 30, 5));
}

TEST(VectorRender, AntiAliasingFollowsTheObjectUnlessTheParametersSayOtherwise) {
    // Turned or round shapes are scan-converted; a turned rectangle and an ellipse show partial
    // edge pixels exactly when anti-aliasing is in effect. Rectangular frames never do; other
    // frames follow the flag.
    struct Case {
        int8_t kind;
        bool aa;
        uint8_t aaMode;
        bool expectPartial;
    };
    const Case cases[] = {
        {K::kRect, true, 0, true},     {K::kRect, false, 0, false},     {K::kEllipse, true, 2, false},
        {K::kEllipse, false, 1, true}, {K::kFrameRect, true, 1, false}, {K::kFrame, true, 0, true},
        {K::kFrame, false, 0, false},
    };
    for (const Case& c : cases) {
        CMangaVector v;
        switch (c.kind) {
            case K::kRect:
                ASSERT_TRUE(v.SetRect(10, 10, 40, 30));
                v.rot = 0.01;
                break;
            case K::kEllipse:
                ASSERT_TRUE(v.SetEllipse(10, 10, 41, 29));
                break;
            case K::kFrameRect:
                ASSERT_TRUE(v.SetFrameRect(10.5, 10, 40, 30, 3));
                break;
            default:
                ASSERT_TRUE(v.SetFrame({P(10, 10), P(55, 12), P(50, 45), P(12, 40), P(8, 25)}, 3));
                break;
        }
        v.prop.aa = c.aa;
        CImage32 target = Blank(64, 64);
        TRenderParams params;
        params.aaMode = c.aaMode;
        v.Render(&target, params);
        EXPECT_NE(Ink(target), NRECT()) << int(c.kind);
        EXPECT_EQ(CountPartial(target) > 0, c.expectPartial)
            << int(c.kind) << " aa " << c.aa << " mode " << int(c.aaMode);
    }
}

TEST(VectorRender, PolygonsFillByTheirRuleLinesAndStrokesByWinding) {
    // A pentagram: its centre lies inside twice, empty by the even-odd rule and filled by winding.
    std::vector<P> star;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star.emplace_back(50 + 40 * std::cos(a), 50 + 40 * std::sin(a));
    }
    for (bool oddEven : {true, false}) {
        CMangaVector v;
        ASSERT_TRUE(v.SetPolygon(star, false, 1.0));
        v.prop.oddEven = oddEven;
        CImage32 target = Blank(100, 100);
        v.Render(&target, TRenderParams());
        EXPECT_EQ(target.GetPixel(50, 52), oddEven ? 0u : 0xff000000u);
        EXPECT_EQ(target.GetPixel(50, 15), 0xff000000u);  // a point of the star
    }
    // A line that crosses itself keeps the crossing filled.
    CMangaVector line;
    ASSERT_TRUE(line.SetLine({P(10, 10), P(90, 90), P(90, 10), P(10, 90)}, false, 1.0, 6));
    CImage32 target = Blank(100, 100);
    line.Render(&target, TRenderParams());
    EXPECT_EQ(target.GetPixel(50, 50), 0xff000000u);
    EXPECT_EQ(target.GetPixel(50, 30), 0u);
}

TEST(VectorRender, RectangularFrameGuidesMarkEdgesAndMarginUnderTheBorder) {
    // Frame (100, 100, 200, 100) at scale 1 with margins (10, 20): red lines two pixels wide at
    // x = 99, 100, 299, 300 and y = 99, 100, 199, 200 across the whole target, and the margin
    // area (90, 80, 220, 140) at opacity 48; the black border lies on top.
    CMangaVector v;
    ASSERT_TRUE(v.SetFrameRect(100, 100, 200, 100, 1));
    TRenderParams params;
    params.activeObject = true;
    params.frameMarginX = 10;
    params.frameMarginY = 20;
    CImage32 target = Blank(400, 300);
    v.Render(&target, params);
    for (int32_t x : {99, 100, 299, 300}) {
        EXPECT_TRUE(IsRed(target.GetPixel(x, 0))) << x;
        EXPECT_TRUE(IsRed(target.GetPixel(x, 299))) << x;
    }
    for (int32_t y : {99, 100, 199, 200}) {
        EXPECT_TRUE(IsRed(target.GetPixel(0, y))) << y;
        EXPECT_TRUE(IsRed(target.GetPixel(399, y))) << y;
    }
    EXPECT_EQ(target.GetPixel(98, 0), 0u);
    EXPECT_EQ(target.GetPixel(301, 0), 0u);
    const uint32_t area = target.GetPixel(95, 85);
    EXPECT_TRUE(IsRed(area));
    EXPECT_EQ(area >> 24, 48u);
    EXPECT_EQ(target.GetPixel(89, 85), 0u);
    EXPECT_EQ(target.GetPixel(95, 79), 0u);
    EXPECT_EQ(target.GetPixel(309, 219), area);
    EXPECT_EQ(target.GetPixel(310, 219), 0u);
    EXPECT_EQ(target.GetPixel(150, 100), 0xff000000u);  // the border over the guides
    EXPECT_EQ(target.GetPixel(150, 150), area);         // the panel's inside shows the margin area
    // Without the view's mark nothing but the border is drawn.
    params.activeObject = false;
    target = Blank(400, 300);
    v.Render(&target, params);
    EXPECT_EQ(Ink(target), NRECT(100, 100, 200, 100));
}

TEST(VectorRender, PolygonFrameGuidesCrossTheActiveVertexAndPushTheOutlineOut) {
    CMangaVector v;
    ASSERT_TRUE(v.SetFrame({P(50, 50), P(150, 60), P(80, 140)}, 2));
    TRenderParams params;
    params.activeObject = true;
    params.frameMarginX = params.frameMarginY = 8;
    for (int32_t index : {1, 5}) {
        params.activeIndex = index;
        CImage32 target = Blank(200, 200);
        v.Render(&target, params);
        // The cross through the second vertex reaches the target's edges.
        EXPECT_EQ(IsRed(target.GetPixel(150, 0)), index == 1);
        EXPECT_EQ(IsRed(target.GetPixel(151, 199)), index == 1);
        EXPECT_EQ(IsRed(target.GetPixel(0, 60)), index == 1);
        EXPECT_EQ(IsRed(target.GetPixel(199, 61)), index == 1);
        // The spacing polygon reaches beyond the frame by about the margin.
        EXPECT_TRUE(IsRed(target.GetPixel(100, 47)));
        EXPECT_EQ(target.GetPixel(100, 30), 0u);
    }
}

TEST(VectorRender, ReducedImageComesFromTheHalfSizeLevel) {
    // 1000 x 1000 pixels at 300 dpi in a 600 dpi document drawn at scale 0.25: effective scale
    // 0.5, the half-size level copied unscaled over 500 x 500 target pixels, and the drawn
    // rectangle's ring in shapePoints.
    RenderDoc doc(2000, 2000);
    CMangaVector v;
    MakePicture(&v, &doc.canvas, 1000, 1000, 0xff0000ff);
    v.prop.dpi = 300;
    v.SetPosition(40, 80);
    CImage32 target = Blank(700, 700);
    TRenderParams params;
    params.scaleX = params.scaleY = 0.25;
    v.Render(&target, params);
    EXPECT_EQ(Ink(target), NRECT(10, 20, 500, 500));
    EXPECT_EQ(target.GetPixel(10, 20), 0xff0000ffu);
    EXPECT_EQ(target.GetPixel(509, 519), 0xff0000ffu);
    ASSERT_EQ(v.shapePoints.size(), 9u);
    EXPECT_EQ(v.shapePoints[0].x, 10);
    EXPECT_EQ(v.shapePoints[0].y, 20);
    EXPECT_EQ(v.shapePoints[4].x, 510);
    EXPECT_EQ(v.shapePoints[4].y, 520);
    EXPECT_EQ(v.shapePoints[8].x, 10);
}

TEST(VectorRender, RepeatedImagesTileWithoutGapsAndTextIsDrawnOnce) {
    RenderDoc doc;
    struct Case {
        int8_t kind;
        int32_t repeatX;
        double scale;
        NRECT ink;
    };
    const Case cases[] = {
        {K::kImage, 3, 1.0, NRECT(5, 5, 33, 11)},
        // Half scale: cells follow by the reduced level's width (5), not by 5.5.
        {K::kImage, 3, 0.5, NRECT(2, 2, 15, 5)},
        {K::kImage, 0, 1.0, NRECT(5, 5, 11, 11)},
        {K::kText, 3, 1.0, NRECT(5, 5, 11, 11)},
    };
    for (const Case& c : cases) {
        CMangaVector v;
        MakePicture(&v, &doc.canvas, 11, 11, 0xff00ff00, c.kind);
        v.SetPosition(5, 5);
        v.prop.repeatx = c.repeatX;
        CImage32 target = Blank(60, 30);
        TRenderParams params;
        params.scaleX = params.scaleY = c.scale;
        v.Render(&target, params);
        const NRECT ink = Ink(target);
        EXPECT_EQ(ink, c.ink) << int(c.kind) << " x" << c.repeatX << " at " << c.scale;
        for (int32_t x = ink.x; x < ink.Right(); ++x)
            ASSERT_EQ(target.GetPixel(x, ink.y), 0xff00ff00u) << "gap at " << x;
    }
}

TEST(VectorRender, HugeRepeatCountsDrawOnlyTheVisibleCells) {
    // Any count a file holds must neither hang the drawing nor leave a cell out.
    RenderDoc doc;
    CMangaVector v;
    MakePicture(&v, &doc.canvas, 10, 10, 0xff00ff00);
    v.SetPosition(-25, -25);
    v.prop.repeatx = v.prop.repeaty = INT_MAX;
    CImage32 target = Blank(300, 200);
    v.Render(&target, TRenderParams());
    EXPECT_TRUE(target.IsFilledWith(0xff00ff00u));
}

TEST(VectorRender, LowDepthRastersPaintCoverageInTheObjectColour) {
    RenderDoc doc;
    CImage8 levels(20, 10);
    levels.Fill(255);
    CImage1 bits;
    bits.Resize(20, 10);
    bits.Fill(1);
    for (int depth : {8, 1}) {
        CMangaVector v;
        v.SetOwner(&doc.canvas);
        ASSERT_TRUE(depth == 8 ? v.SetImage8(levels, K::kImage) : v.SetImage1(bits, K::kImage));
        v.prop.color = 0xff336699;
        for (double scale : {1.0, 0.5, 0.25}) {
            CImage32 target = Blank(40, 40);
            TRenderParams params;
            params.scaleX = params.scaleY = scale;
            v.Render(&target, params);
            EXPECT_EQ(target.GetPixel(0, 0), 0xff336699u) << depth << " at " << scale;
            EXPECT_EQ(Ink(target), NRECT(0, 0, int32_t(20 * scale), int32_t(10 * scale)))
                << depth << " at " << scale;
        }
    }
}

TEST(VectorRender, FillsFollowTheObjectWhenItIsDragged) {
    // A horizontal gradient from red to blue across a rectangle: the fill colours the pixels,
    // and the drag offset moves the gradient along with the rectangle.
    CMangaVector v;
    ASSERT_TRUE(v.SetRect(10, 10, 100, 20));
    ASSERT_NE(v.fills.AddGradient(10, 0, 0xffff0000, 110, 0, 0xff0000ff, 0, 0, 0), nullptr);
    CImage32 still = Blank(200, 40), moved = Blank(200, 40);
    v.Render(&still, TRenderParams());
    TRenderParams drag;
    drag.moveX = 50;
    v.Render(&moved, drag);
    EXPECT_NE(still.GetPixel(12, 15), v.prop.color);
    EXPECT_GT((still.GetPixel(12, 15) >> 16) & 0xff, 200u);  // mostly red at the start
    EXPECT_GT(still.GetPixel(107, 15) & 0xff, 200u);         // mostly blue at the end
    // The same colours, up to the rounding of the gradient's fixed-point steps.
    for (int32_t x = 10; x < 110; ++x) {
        const uint32_t a = moved.GetPixel(x + 50, 15), b = still.GetPixel(x, 15);
        for (int shift : {0, 8, 16, 24})
            ASSERT_LE(std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)), 2) << x;
    }
    EXPECT_EQ(moved.GetPixel(59, 15), 0u);
    EXPECT_EQ(moved.GetPixel(160, 15), 0u);
}

TEST(VectorRender, SceneIsWhitePaperInItsViewportAndMissingOutsideOrWithoutGuides) {
    CMangaVector v;
    v.InitScene3D("scene");
    v.rect = NRECT(-50, 10, 100, 40);
    v.prop.alpha = 128;
    CImage32 target = Blank(200, 100);
    EXPECT_TRUE(v.Render(&target, TRenderParams()));
    EXPECT_EQ(Ink(target), NRECT(0, 10, 50, 40));
    EXPECT_EQ(target.GetPixel(0, 10), 0xffffffffu);  // opaque paper whatever the alpha
    EXPECT_EQ(v.viewOrigin3D.x, -50);

    TRenderParams noGuides;
    noGuides.noGuides = true;
    target = Blank(200, 100);
    EXPECT_TRUE(v.Render(&target, noGuides));
    EXPECT_TRUE(target.IsFilledWith(0));

    v.rect = NRECT(-150, 10, 100, 40);
    EXPECT_FALSE(v.Render(&target, TRenderParams()));
    EXPECT_TRUE(target.IsFilledWith(0));
}

// A scene of one selected box: its line art and light shadow inside the viewport, and its guides
// left in canvas coordinates whatever the zoom and scroll of the view that drew it.
TEST(VectorRender, SceneDrawsLineArtAndLeavesItsGuidesInCanvasCoordinates) {
    CMangaVector v;
    v.InitScene3D("scene");
    v.rect = NRECT(40, 30, 160, 120);
    v.objects3D->AddObject(nullptr)->SetBox(150, 150, 150);
    TRenderParams view;
    view.viewFlag = 1;
    CImage32 target = Blank(300, 200);
    ASSERT_TRUE(v.Render(&target, view));
    EXPECT_EQ(Ink(target), NRECT(40, 30, 160, 120));
    int32_t red = 0, shade = 0;
    for (int32_t y = 30; y < 150; ++y)
        for (int32_t x = 40; x < 200; ++x) {
            red += target.GetPixel(x, y) == 0xffff0000u;
            shade += target.GetPixel(x, y) == 0xffeeeeeeu;  // black at 16 over white
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(shade, 100);
    const std::vector<P> points = v.scene.vanishingPoints;
    const std::vector<double> directions = v.scene.parallelDirections;
    ASSERT_EQ(points.size() + directions.size(), 12u);
    // The vertical edges meet below the middle of the viewport.
    bool below = false;
    for (const P& p : points) below = below || (std::fabs(p.x - 120) < 1e-6 && p.y > 150);
    EXPECT_TRUE(below);

    TRenderParams zoomed = view;
    zoomed.scaleX = zoomed.scaleY = 2;
    zoomed.offsetX = -100;  // the viewport starts left of the target
    zoomed.offsetY = 15;
    CImage32 screen = Blank(500, 400);
    ASSERT_TRUE(v.Render(&screen, zoomed));
    ASSERT_EQ(v.scene.vanishingPoints.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(v.scene.vanishingPoints[i].x, points[i].x, 1e-6);
        EXPECT_NEAR(v.scene.vanishingPoints[i].y, points[i].y, 1e-6);
    }
    ASSERT_EQ(v.scene.parallelDirections.size(), directions.size());
    for (size_t i = 0; i < directions.size(); ++i) EXPECT_NEAR(v.scene.parallelDirections[i], directions[i], 1e-9);

    // A drawing that is not the view's (a thumbnail) leaves the view's guides alone.
    v.objects3D->objects.Get(0)->px = 50;
    CImage32 thumbnail = Blank(100, 100);
    v.Render(&thumbnail, TRenderParams());
    ASSERT_EQ(v.scene.vanishingPoints.size(), points.size());
    EXPECT_NEAR(v.scene.vanishingPoints[0].x, points[0].x, 1e-6);
}

TEST(VectorRender, ComicPageStaysAtTheCanvasCentre) {
    RenderDoc doc(700, 900);
    doc.canvas.SetDpi(60);  // 22 x 31 cm is 519.7 x 732.3 pixels
    CMangaVector page;
    page.SetOwner(&doc.canvas);
    page.InitComicPage("page");
    CImage32 still = Blank(700, 900), moved = Blank(700, 900);
    page.Render(&still, TRenderParams());
    TRenderParams drag;
    drag.moveX = 40;
    drag.moveY = -30;
    page.Render(&moved, drag);
    EXPECT_NE(Ink(still), NRECT());
    for (int32_t y = 0; y < 900; ++y)
        for (int32_t x = 0; x < 700; ++x)
            ASSERT_EQ(moved.GetPixel(x, y), still.GetPixel(x, y)) << x << "," << y;
}

TEST(VectorRender, PickingKeepsTheViewsPolygonThroughOtherDrawings) {
    // The view draws at zoom 2; a thumbnail and a composite drawn afterwards rebuild the
    // drawing caches for their own targets, but picking must still find the view's polygon.
    RenderDoc doc;
    CMangaVector rect, image;
    ASSERT_TRUE(rect.SetRect(10, 10, 50, 20));
    MakePicture(&image, &doc.canvas, 30, 20, 0xff00ff00);
    TRenderParams view;
    view.viewFlag = 1;
    view.scaleX = view.scaleY = 2;
    for (CMangaVector* v : {&rect, &image}) {
        CImage32 screen = Blank(200, 200);
        v->Render(&screen, view);
        const std::vector<P> seen = v->viewShapePoints;
        ASSERT_FALSE(seen.empty());
        v->ResetThumbnail();
        v->UpdateThumbnail();
        CImage32 composite = Blank(100, 100);
        v->Render(&composite, TRenderParams());
        EXPECT_EQ(v->viewShapePoints.size(), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(v->viewShapePoints[i].x, seen[i].x);
            EXPECT_EQ(v->viewShapePoints[i].y, seen[i].y);
        }
    }
}

TEST(VectorRender, EveryKindDrawsInsideItsBounds) {
    // Each kind drawn at scale 1 into a canvas-sized image leaves no pixel outside GetBounds.
    RenderDoc doc(300, 200);
    std::vector<std::unique_ptr<CMangaVector>> objects;
    auto add = [&]() -> CMangaVector& {
        objects.push_back(std::make_unique<CMangaVector>());
        objects.back()->SetOwner(&doc.canvas);
        objects.back()->prop.aa = true;
        return *objects.back();
    };
    ASSERT_TRUE(add().SetRect(20.5, 30, 60, 40));
    ASSERT_TRUE(add().SetEllipse(40, 50, 71, 33));
    ASSERT_TRUE(add().SetPolygon({P(50, 40), P(120, 60), P(90, 150), P(30, 110)}, false, 1.0));
    ASSERT_TRUE(add().SetPolygon({P(50, 40), P(120, 60), P(90, 150), P(30, 110)}, true, 1.0));
    ASSERT_TRUE(add().SetLine({P(40, 40), P(140, 40), P(140, 120)}, false, 1.0, 9));
    ASSERT_TRUE(add().SetFrame({P(60, 30), P(200, 50), P(180, 160), P(70, 140)}, 5));
    ASSERT_TRUE(add().SetFrameRect(30, 40, 150, 90, 4));
    ASSERT_TRUE(
        add().SetStroke({{30, 30, 0.5}, {90, 60, 1.0}, {150, 40, 0.8}, {200, 120, 0.3}}, 12, 0.2, true));
    MakePicture(&add(), &doc.canvas, 37, 23, 0xff808080);
    objects.back()->SetPosition(100, 70);
    objects.back()->prop.repeatx = 2;
    objects.back()->prop.dpi = 400;
    add().InitScene3D("scene");
    objects.back()->rect = NRECT(60, 50, 120, 70);
    for (const auto& v : objects) {
        CImage32 target = Blank(300, 200);
        v->Render(&target, TRenderParams());
        const NRECT ink = Ink(target), bounds = v->GetBounds();
        ASSERT_NE(ink, NRECT()) << int(v->prop.kind);
        EXPECT_TRUE(bounds.ContainsRect(ink))
            << "kind " << int(v->prop.kind) << ": ink " << ink.x << "," << ink.y << " " << ink.width << "x"
            << ink.height << " bounds " << bounds.x << "," << bounds.y << " " << bounds.width << "x"
            << bounds.height;
    }
}
