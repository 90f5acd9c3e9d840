// A node's split weight and angle class, from its angle, flags and degree.
#pragma once

#include "store/records.h"

// Preference of a node as the end of a split line (lower is better), from
// its angle, flags and degree.
double split_weight(const Node& n);

// Rewrites the four angle-class bits of n's flags from its angle.
void classify_angle(Node& n);
