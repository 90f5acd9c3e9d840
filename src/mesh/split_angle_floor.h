// A lower bound of how unevenly a chord splits a node's angle, found before
// the arc cosine that gives the partial angle.
#pragma once
#include <cmath>

#include "store/geometry_ops.h"

// The cosine of half a node's angle alpha, where alpha is in [0, 2 pi]
// (NaN elsewhere, which makes split_angle_floor NaN).
inline double half_angle_cosine(double alpha) {
    if (!(alpha >= 0 && alpha <= TWO_PI)) return NAN;
    return std::cos(alpha / 2);
}

// Slack for the rounding of the arc cosine, of cos(alpha / 2) and of the
// partial angles' difference, each a few units in the last place of 2 pi.
inline constexpr double SPLIT_ANGLE_FLOOR_SLACK = 1.0e-12;

// A value never above |a1 - (alpha - a1)|, as rounded, for the partial angle
// a1 = angle_from_cosine(c) of a node of angle alpha (half_cosine =
// half_angle_cosine(alpha)); NaN or negative where nothing is known. The arc
// cosine changes at least as fast as its argument, so for alpha / 2 in
// [0, pi]: |acos k - alpha / 2| >= |k - cos(alpha / 2)|, and
// 2 pi - acos k - alpha / 2 >= (pi - alpha / 2) + (pi - acos k) >=
// (pi - alpha / 2) + (1 + k).
inline double split_angle_floor(const AngleCosine& c, double alpha, double half_cosine) {
    if (std::isnan(half_cosine)) return NAN;
    const double off = c.reflex ? (PI - alpha / 2) + (1 + c.k) : std::fabs(c.k - half_cosine);
    return 2 * off - SPLIT_ANGLE_FLOOR_SLACK;
}
