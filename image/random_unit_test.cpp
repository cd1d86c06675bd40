/*
 * Checks the real-valued draws by reseeding for an exact repeat and by sample statistics.
 */
#include "image/random_unit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/random.h"

using namespace tavu;

TEST(RandomUnit, FollowsTheProgramGenerator) {
    SeedRandom(1234);
    int32_t draws[3];
    for (int32_t& d : draws) d = DrawRandom();
    SeedRandom(1234);
    for (int32_t d : draws) EXPECT_EQ(RandomUnit(), d * (1.0 / 32767.0));
}

TEST(RandomNormal, HasTheGivenMeanAndDeviation) {
    SeedRandom(99);
    const int n = 4000;
    double sum = 0, sq = 0;
    for (int i = 0; i < n; ++i) {
        double v = RandomNormal(10, 2);
        sum += v;
        sq += v * v;
    }
    double mean = sum / n;
    double sd = std::sqrt(sq / n - mean * mean);
    // The mean of 4000 values of deviation 2 has a standard error near 2 / sqrt(4000) = 0.03, well
    // inside 0.15.
    EXPECT_NEAR(mean, 10, 0.15);
    EXPECT_NEAR(sd, 2, 0.15);
}
