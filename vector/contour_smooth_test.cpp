#include "vector/contour_smooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>

using namespace tavu;

namespace {

using Points = std::vector<CVector2<double>>;

// The two removing passes exactly as they are described: after every removal the scan starts
// again from the first point. The passes under test must remove the same points in the same order.
int NaiveRemoveCollinear(Points& P) {
    if (P.size() < 4) return 0;
    int removed = 0;
    for (size_t i = 0; i < P.size();) {
        const size_t n = P.size();
        const auto& p = P[(i + n - 1) % n];
        const auto& q = P[(i + 1) % n];
        const auto& c = P[i];
        if ((p.x == c.x && c.x == q.x) || (p.y == c.y && c.y == q.y) ||
            ((p.x + q.x) * 0.5 == c.x && (p.y + q.y) * 0.5 == c.y)) {
            P.erase(P.begin() + std::ptrdiff_t(i));
            ++removed;
            i = 0;
        } else {
            ++i;
        }
    }
    return removed;
}

int NaiveMergeUnitSteps(Points& P) {
    if (P.size() < 4) return 0;
    int merges = 0;
    for (size_t i = 0; i < P.size();) {
        const size_t n = P.size();
        const size_t j = (i + 1) % n;
        auto whole = [](double v) { return v == std::trunc(v); };
        const int axis = DominantAxis(P, int(i));
        if (whole(P[i].x) && whole(P[i].y) && whole(P[j].x) && whole(P[j].y) && axis != -1 &&
            std::fabs(P[i].x - P[j].x) + std::fabs(P[i].y - P[j].y) == 1) {
            if (axis == 1) {
                P[i].x = (P[i].x + P[j].x) * 0.5;
            } else {
                P[i].y = (P[i].y + P[j].y) * 0.5;
            }
            P.erase(P.begin() + std::ptrdiff_t(j));
            ++merges;
            i = 0;
        } else {
            ++i;
        }
    }
    return merges;
}

void ExpectSame(const Points& got, const Points& want, const std::string& name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << name << " point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << name << " point " << i;
    }
}

// The boundary of a staircase blob traced along pixel edges, in unit steps.
Points Staircase(int steps) {
    Points p;
    int x = 0, y = 0;
    for (int k = 0; k < steps; ++k) {
        p.push_back({double(x), double(y)});
        ++x;
        p.push_back({double(x), double(y)});
        ++y;
    }
    for (int k = y; k > 0; --k) p.push_back({double(x), double(k)});  // back down the right side
    for (int k = x; k > 0; --k) p.push_back({double(k), 0});
    return p;
}

}  // namespace

TEST(ContourSmooth, UnitSquareWorkedExample) {
    Points p = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(RemoveCollinearPoints(p), 0);
    EXPECT_EQ(DominantAxis(p, 0), 1);  // two before and two after are the same point
    EXPECT_EQ(MergeUnitSteps(p), 1);
    ExpectSame(p, {{0.5, 0}, {1, 1}, {0, 1}}, "merged");
    EXPECT_EQ(RemoveCollinearPoints(p), 0);
    SmoothContour(p, 30);
    ExpectSame(p, {{0.5, 0}, {1, 1}, {0, 1}}, "after all four passes");

    // Three points or fewer pass through unchanged.
    Points three = {{0, 0}, {0, 1}, {0, 2}};
    EXPECT_EQ(RemoveCollinearPoints(three), 0);
    EXPECT_EQ(MergeUnitSteps(three), 0);
    SmoothContour(three, 30);
    ExpectSame(three, {{0, 0}, {0, 1}, {0, 2}}, "three points");
    EXPECT_EQ(DominantAxis(three, 1), -1);

    // A contour lying on one line shrinks to nothing.
    Points line = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {7, 5}};
    EXPECT_EQ(RemoveCollinearPoints(line), 5);
    EXPECT_TRUE(line.empty());
}

TEST(ContourSmooth, DominantAxis) {
    const Points p = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 2}, {3, 3}};
    // Between the points two before and two after, wrapping round the end of the list.
    for (auto [i, want] : {std::pair{1, 1}, {2, 0}, {3, 1}, {4, 0}}) EXPECT_EQ(DominantAxis(p, i), want) << i;
}

// The passes remove exactly the points, in exactly the order, of a scan that restarts from the
// first point after every removal, on traced staircases and on random lists that exercise every
// case, including removals across the end of the list.
TEST(ContourSmooth, RemovalsMatchARestartingScan) {
    std::mt19937 rng(12345);
    std::vector<Points> inputs = {Staircase(6), Staircase(40)};
    for (int k = 0; k < 3000; ++k) {
        Points p;
        const int n = 4 + int(rng() % 40);
        double x = 0, y = 0;
        for (int i = 0; i < n; ++i) {
            switch (rng() % 6) {
                case 0:
                    x += 1;
                    break;
                case 1:
                    y += 1;
                    break;
                case 2:
                    x -= 1;
                    break;
                case 3:
                    y -= 1;
                    break;
                case 4:
                    x = double(rng() % 4);
                    break;
                default:
                    y = double(rng() % 4);
                    break;
            }
            if (rng() % 15 == 0) x += 0.5;
            p.push_back({x, y});
        }
        inputs.push_back(p);
    }
    for (size_t k = 0; k < inputs.size(); ++k) {
        Points a = inputs[k], b = inputs[k];
        EXPECT_EQ(RemoveCollinearPoints(a), NaiveRemoveCollinear(b)) << k;
        ExpectSame(a, b, "remove " + std::to_string(k));
        a = inputs[k];
        b = inputs[k];
        EXPECT_EQ(MergeUnitSteps(a), NaiveMergeUnitSteps(b)) << k;
        ExpectSame(a, b, "merge " + std::to_string(k));
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(ContourSmooth, StairsBecomeSlantedEdges) {
    Points p = Staircase(20);
    RemoveCollinearPoints(p);
    EXPECT_GT(MergeUnitSteps(p), 10);
    RemoveCollinearPoints(p);
    // The staircase's diagonal is now a few slanted points; the square corners stay.
    EXPECT_LT(p.size(), 10u);
    const Points before = p;
    SmoothContour(p, 30);
    ASSERT_EQ(p.size(), before.size());
}

TEST(ContourSmooth, SmoothingUsesTheOldNeighbours) {
    // A gently bending run heading in -x: the inner points of the run are pulled towards their old
    // neighbours; the right-angled corners stay.
    const Points p = {{60, 0}, {50, 1}, {40, 1.6}, {30, 1.8}, {20, 1.6}, {10, 1}, {0, 0}, {0, 30}, {60, 30}};
    Points s = p;
    SmoothContour(s, 30);
    for (size_t i : {2, 3, 4}) {
        EXPECT_DOUBLE_EQ(s[i].x, 0.3333 * p[i - 1].x + 0.3334 * p[i].x + 0.3333 * p[i + 1].x) << i;
        EXPECT_DOUBLE_EQ(s[i].y, 0.3333 * p[i - 1].y + 0.3334 * p[i].y + 0.3333 * p[i + 1].y) << i;
    }
    for (size_t i : {0, 6, 7, 8}) {
        EXPECT_EQ(s[i].x, p[i].x) << i;
        EXPECT_EQ(s[i].y, p[i].y) << i;
    }
    // The same bend on a run heading in +x: the backward directions straddle the jump from pi to
    // -pi, the difference is almost 360 degrees, and the point counts as a corner.
    const Points q = {{0, 0}, {10, 1}, {20, 1.6}, {30, 1.8}, {40, 1.6}, {50, 1}, {60, 0}, {60, 30}, {0, 30}};
    Points t = q;
    SmoothContour(t, 30);
    EXPECT_EQ(t[3].x, q[3].x);
    EXPECT_EQ(t[3].y, q[3].y);
}
