#pragma once
#include <cstdint>

#include "store/records.h"

// Preference of a node as the end of a split line (lower is better), from
// its angle, flags and degree.
double split_weight(const Node& n);

// Rewrites the four angle-class bits of n's flags from its angle.
void classify_angle(Node& n);

// Nearest integer of parity p (0 or 1) to x >= 0, never zero.
uint32_t round_to_parity(double x, uint32_t p);

// Truncation of a non-negative real count to an integer; a count that is not
// a number, infinite or beyond the integer range becomes 0.
uint32_t truncate_count(double x);

// t[0]*w[0] + ... + t[5]*w[5], accumulated in that order.
inline double weighted_sum6(const double t[6], const double w[6]) {
    double sum = 0.0;
    for (int i = 0; i < 6; ++i) sum = sum + t[i] * w[i];
    return sum;
}

// (p.x - q.x)^2 + (p.y - q.y)^2.
double squared_distance(const Point& p, const Point& q);
