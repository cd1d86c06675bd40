/*
 * Runs the recognition over a table of point lists, each with its expected answer and outputs.
 */
#include "vector/axis_aligned_quad.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(AxisAlignedQuad, RecognisesBothCornerOrdersExactly) {
    using P = CVector2<double>;
    struct Case {
        std::vector<P> points;
        bool quad;
        double x, y, w, h;
    };
    // In the second case the sizes are p2 - p0 = (10 - 50, 20 - 70) = (-40, -50), so the sign
    // tells which corner came first.
    const Case cases[] = {
        {{P(10, 20), P(50, 20), P(50, 70), P(10, 70)}, true, 10, 20, 40, 50},    // horizontal first edge
        {{P(50, 70), P(50, 20), P(10, 20), P(10, 70)}, true, 50, 70, -40, -50},  // vertical first, from the
                                                                                 // far corner
        {{P(10, 20), P(50, 20), P(50, 70.001), P(10, 70)}, false, 0, 0, 0, 0},   // one corner off
        {{P(10, 20), P(50, 20), P(50, 70)}, false, 0, 0, 0, 0},                  // three points
        {{P(10, 20), P(50, 20), P(50, 70), P(10, 70), P(10, 20)}, false, 0, 0, 0, 0},
        {{P(0, 0), P(10, 10), P(20, 0), P(10, -10)}, false, 0, 0, 0, 0},  // a diamond
    };
    for (const Case& c : cases) {
        // The refused cases expect zeros, so starting from zero shows that a refusal writes
        // nothing to the outputs.
        double x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(IsAxisAlignedQuad(c.points, &x, &y, &w, &h), c.quad) << c.points.size() << " " << c.x;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}
