// A text's layout is measured before anything of it is drawn, so that the document can weigh it:
// the raster the renderers answer has the measured size, and drawing it holds no more than the
// measure says, in colour and in bits, edged, turned and written vertically.
#include <gtest/gtest.h>

#include <string>

#include "image/image1.h"
#include "image/image32.h"
#include "platform/test_app.h"
#include "platform/test_memory_limit.h"
#include "vector/manga_vector.h"
#include "vector/text_balloon.h"

namespace tavu {
namespace {

struct TLayoutCase {
    const char* name;
    bool antialias;
    int32_t edge;
    double rotation;
    bool column;
};

TEST(TextLayoutMeasure, TheRasterAndItsWorkAreKnownBeforeTheTextIsDrawn) {
    platform::EnsureTestApp();
    const TLayoutCase cases[] = {
        {"plain bits", false, 0, 0, false},         {"anti-aliased", true, 0, 0, false},
        {"edged", true, 6, 0, false},               {"turned", true, 0, 0.7, false},
        {"vertical and edged", false, 4, 0, true},  {"vertical bits", false, 0, 0, true},
    };
    for (const TLayoutCase& c : cases) {
        CTextBalloon text;
        text.unitPixel = true;
        text.cs = 96;
        text.AddLine("Sorvel");
        text.AddLine("two lines of it");
        text.edgePixel = c.edge;
        text.rotRad = c.rotation;
        text.column = c.column;
        CMangaVector::TTextLayout layout;
        ASSERT_TRUE(CMangaVector::MeasureTextLayout(text, c.antialias, 600, &layout)) << c.name;
        const int64_t before = platform::test::AllocatedBytes();
        platform::test::ResetPeakAllocated();
        int64_t w = 0, h = 0;
        if (layout.bits == 32) {
            CImage32 out;
            ASSERT_TRUE(text.Render32(out, 600, c.antialias)) << c.name;
            w = out.width;
            h = out.height;
        } else {
            CImage1 out;
            ASSERT_TRUE(text.Render1(out, 600)) << c.name;
            w = out.width;
            h = out.height;
        }
        const int64_t held = platform::test::PeakAllocatedBytes() - before;
        EXPECT_EQ(w, layout.width) << c.name;
        EXPECT_EQ(h, layout.height) << c.name;
        // The fonts' own caches come on top, a few kilobytes.
        EXPECT_LE(held, layout.work + (64 << 10)) << c.name;
        EXPECT_LE(layout.work, 2 * held + (64 << 10)) << c.name;
    }
}

}  // namespace
}  // namespace tavu
