/*
 * Checks the rectangle GetBounds computes for an object and the small preview built from it. The
 * bounds test sets up objects by builder calls or direct field writes and compares exact integer
 * rectangles. The thumbnail tests need two calls in order: ResetThumbnail sizes both buffers and
 * fills them with white and 0, then UpdateThumbnail draws into them at that size. Some expected
 * pixels are simply what the reset left behind.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "vector/manga_vector.h"

using namespace tavu;

namespace {

using K = TMangaVectorProp;
using P = CVector2<double>;

// Objects keep a pointer to this canvas as their owner, so each test declares it before them and
// it is destroyed after them.
struct Doc {
    CObjectCanvas canvas;
    explicit Doc(int32_t w = 400, int32_t h = 300) {
        canvas.width = w;
        canvas.height = h;
    }
};

void MakePicture(CMangaVector* v, CObjectCanvas* doc, int32_t w, int32_t h) {
    CImage32 pic(w, h);
    pic.Fill(0xffffffff);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w / 2; ++x) pic.SetPixel(x, y, 0xffff0000);
    v->SetOwner(doc);
    // A fatal assertion needs a function returning void, and a failure leaves only this helper:
    // the calling test carries on.
    ASSERT_TRUE(v->SetImage32(pic, K::kImage));
}

}  // namespace

TEST(VectorBounds, CoverTheGeometryOfEachKind) {
    Doc doc;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        NRECT bounds;
    };
    // Holds addresses, so the objects must stay in scope until the loop below has run.
    std::vector<std::pair<CMangaVector*, Case>> cases;
    CMangaVector empty, point, line, round, image, far, strange;
    ASSERT_TRUE(empty.SetPolygon({}, false, 1.0));
    cases.push_back({&empty, {"polygon without points", NRECT(0, 0, 1, 1)}});
    ASSERT_TRUE(point.SetPolygon({P(5.7, -2.2)}, false, 1.0));
    // Coordinates are cut towards zero, not floored: -2.2 gives -2, and one point covers one
    // pixel.
    cases.push_back({&point, {"single point", NRECT(5, -2, 1, 1)}});
    ASSERT_TRUE(line.SetLine({P(0, 0), P(10, 0)}, false, 1.0, 3));
    // The points cover 11 x 1 pixels; 3 more on each side give 17 x 7 from (-3, -3).
    cases.push_back({&line, {"line grown by its width", NRECT(-3, -3, 17, 7)}});
    ASSERT_TRUE(round.SetPolygon({P(0, 0), P(80, 40)}, true, 1.0));
    // The points cover 81 x 41; integer eighths, 10 and 5, go on each side, giving 101 x 51.
    cases.push_back({&round, {"rounded polygon grown by an eighth", NRECT(-10, -5, 101, 51)}});
    // 100 x 50 at 300 dpi in a 600 dpi document, zoom 0.5, repeated twice across.
    MakePicture(&image, &doc.canvas, 100, 50);
    image.prop.dpi = 300;
    image.prop.zoomx = image.prop.zoomy = 0.5;
    image.prop.repeatx = 2;
    image.SetPosition(7, 9);
    // Display factor 600 / 300 * 0.5 = 1, so the width is 1 * 2 * 100 and the height 1 * 1 * 50.
    cases.push_back({&image, {"image", NRECT(7, 9, 200, 50)}});
    CMangaVector mirrored;
    ASSERT_TRUE(mirrored.SetRect(10, 20, -30, -40));
    cases.push_back({&mirrored, {"rectangle kept with negative sizes", NRECT(-20, -20, 30, 40)}});
    // The first point is skipped whole, although its y is finite.
    strange.points = {P(nan, 1), P(20, 30)};
    strange.prop.kind = K::kFrame;
    cases.push_back({&strange, {"a point that is not a number", NRECT(20, 30, 1, 1)}});
    for (auto& [v, c] : cases) {
        const NRECT b = v->GetBounds();
        EXPECT_EQ(b, c.bounds) << c.what << ": " << b.x << "," << b.y << " " << b.width << "x" << b.height;
    }
    // Coordinates and widths no canvas has neither wrap nor overflow: held within +-2^29.
    ASSERT_TRUE(far.SetLine({P(-3e9, 5), P(4e9, 6)}, false, 1.0, 2000000000));
    const NRECT b = far.GetBounds();
    EXPECT_EQ(b.x, -(1 << 29));
    EXPECT_EQ(b.y, -(1 << 29));
    EXPECT_EQ(b.Right(), 1 << 29);
    EXPECT_EQ(b.Bottom(), 1 << 29);

    double cx, cy;
    line.GetCenter(&cx, &cy);
    EXPECT_EQ(cx, 5.0);  // -3 + trunc(17 / 2)
    EXPECT_EQ(cy, 0.0);
}

TEST(VectorThumbnail, SizeFollowsTheRasterTheBoundsOrThePage) {
    Doc doc;
    CMangaVector rect, image, page, spread;
    ASSERT_TRUE(rect.SetRect(0, 0, 300, 100));
    MakePicture(&image, &doc.canvas, 50, 100);
    page.SetOwner(&doc.canvas);
    page.InitComicPage("page");
    spread.SetOwner(&doc.canvas);
    spread.InitComicPage("spread");
    spread.prop.comicPage.open = true;
    const struct {
        // The rectangle's height is 100 * 40 / 300, cut to 13; page sizes are fixed and depend
        // only on the open flag.
        CMangaVector* v;
        int32_t w, h;
    } cases[] = {{&rect, 40, 13}, {&image, 20, 40}, {&page, 28, 40}, {&spread, 40, 28}};
    for (const auto& c : cases) {
        c.v->ResetThumbnail();
        EXPECT_EQ(c.v->thumbnail.width, c.w) << int(c.v->prop.kind);
        EXPECT_EQ(c.v->thumbnail.height, c.h) << int(c.v->prop.kind);
        EXPECT_EQ(c.v->thumbnailMask.width, c.w);
        EXPECT_EQ(c.v->thumbnailMask.height, c.h);
    }
}

TEST(VectorThumbnail, ShowsTheObjectScaledIntoIt) {
    Doc doc;
    // A placed image is scaled down by area average: its red left half stays red.
    CMangaVector image;
    MakePicture(&image, &doc.canvas, 100, 50);
    image.ResetThumbnail();
    image.UpdateThumbnail();
    ASSERT_EQ(image.thumbnail.width, 40);
    // At 2.5 source pixels per column, red ends at column 20, well away from both samples.
    EXPECT_EQ(image.thumbnail.GetPixel(5, 10), 0xffff0000u);
    EXPECT_EQ(image.thumbnail.GetPixel(35, 10), 0xffffffffu);

    // An 8-bit raster goes to the grey thumbnail and leaves the colour one white.
    CMangaVector grey;
    CImage8 levels(40, 40);
    levels.Fill(200);
    grey.SetOwner(&doc.canvas);
    ASSERT_TRUE(grey.SetImage8(levels, K::kImage));
    grey.ResetThumbnail();
    grey.UpdateThumbnail();
    EXPECT_EQ(grey.thumbnailMask.GetPixel(20, 20), 200);
    // This white comes from ResetThumbnail, since the 8-bit branch writes only the mask.
    EXPECT_EQ(grey.thumbnail.GetPixel(20, 20), 0xffffffffu);

    // A shape is drawn anti-aliased over its bounds grown by an eighth: a 300 x 100 rectangle
    // fills the middle of its 40 x 13 thumbnail and leaves the border transparent.
    CMangaVector rect;
    ASSERT_TRUE(rect.SetRect(0, 0, 300, 100));
    rect.prop.color = 0xff0000ff;
    rect.ResetThumbnail();
    rect.UpdateThumbnail();
    EXPECT_EQ(rect.thumbnail.GetPixel(20, 6), 0xff0000ffu);
    // Zero rather than white: drawing a shape first clears the reset's white fill.
    EXPECT_EQ(rect.thumbnail.GetPixel(1, 6), 0u);
    EXPECT_EQ(rect.thumbnail.GetPixel(20, 0), 0u);

    // A comic page shows its sketch in faint black on white.
    CMangaVector page;
    page.SetOwner(&doc.canvas);
    page.InitComicPage("page");
    page.ResetThumbnail();
    page.UpdateThumbnail();
    EXPECT_EQ(page.thumbnail.GetPixel(0, 0), 0xffffffffu);
    // A single page has outlines starting at 4 and 8, so row 20 crosses their left sides there and
    // finds plain paper between them at 6.
    EXPECT_NE(page.thumbnail.GetPixel(4, 20), 0xffffffffu);
    EXPECT_NE(page.thumbnail.GetPixel(8, 20), 0xffffffffu);
    EXPECT_EQ(page.thumbnail.GetPixel(6, 20), 0xffffffffu);
}
