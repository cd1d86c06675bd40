// What the tests of the vector objects share: the doubles that are not numbers, pi, and the
// comparison of point lists.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "image/vector2.h"

namespace tavu::testing_util {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// The same number of points, each within 1e-9 of the wanted one; name says which list failed.
inline void ExpectPoints(const std::vector<CVector2<double>>& got, const std::vector<CVector2<double>>& want,
                         const std::string& name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << name << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << name << " point " << i;
    }
}

}  // namespace tavu::testing_util
