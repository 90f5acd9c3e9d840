// The floor of a split's partial-angle difference never exceeds the
// difference as the split search rounds it, near its ties and limits too.
#include "mesh/split_angle_floor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// |a1 - (alpha - a1)| as the search computes it.
double rounded_difference(const AngleCosine& c, double alpha) {
    const double a1 = angle_from_cosine(c);
    const double a2 = alpha - a1;
    return std::fabs(a1 - a2);
}

void expect_floor_holds(const AngleCosine& c, double alpha, int& tight) {
    const double floor = split_angle_floor(c, alpha, half_angle_cosine(alpha));
    const double d = rounded_difference(c, alpha);
    EXPECT_LE(floor, d) << "k " << c.k << " reflex " << c.reflex << " alpha " << alpha;
    if (floor > 0 && floor > d / 2) tight += 1;
}

TEST(SplitAngleFloor, NeverAboveTheRoundedDifference) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int tight = 0;
    // Random arguments and node angles, both branches.
    for (int i = 0; i < 200000; ++i) {
        const AngleCosine c{0.999999 * (2 * unit(rng) - 1), i % 2 == 1};
        expect_floor_holds(c, TWO_PI * unit(rng), tight);
    }
    // Splits into nearly equal halves, and node angles at their limits:
    // the floor must stay below differences down to a few units in the
    // last place.
    for (double alpha : {0.0, 1e-9, 0.1, 1.0, 3.0, PI, 4.0, 6.0, TWO_PI - 1e-9, TWO_PI}) {
        const double k = std::cos(alpha / 2);
        for (double step : {0.0, 1e-16, 1e-15, 1e-13, 1e-10, 1e-6, 1e-3})
            for (double sign : {-1.0, 1.0}) {
                const double kk = std::fmin(0.999999, std::fmax(-0.999999, k + sign * step));
                expect_floor_holds({kk, false}, alpha, tight);
                expect_floor_holds({kk, true}, alpha, tight);
                expect_floor_holds({-kk, true}, alpha, tight);
            }
    }
    // The floor is of use: often above half the difference.
    EXPECT_GT(tight, 50000);
}

TEST(SplitAngleFloor, NothingKnownOutsideTheAngleRange) {
    for (double alpha : {-1e-12, TWO_PI + 1e-9, double(NAN)})
        for (bool reflex : {false, true})
            EXPECT_FALSE(split_angle_floor({0.5, reflex}, alpha, half_angle_cosine(alpha)) > 0);
}

}  // namespace
