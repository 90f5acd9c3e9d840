// Where a layer node goes off its boundary node, by the node's angle class.
#pragma once
#include "store/records.h"

// The turn and spread fractions (f, g) of an angle class.
struct ClassFractions {
    double turn;
    double spread;
};

// (1/2, 1/2) for a flat node, (2/3, 1/3) below 320 degrees, else (3/4, 1/4).
ClassFractions class_fractions(uint32_t flags);

// The point off boundary node q, turned from q's next edge by the fraction
// turn of q's angle, about one mean edge length from both edges.
Point layer_point(Node& q, ClassFractions fractions);

// The point off a reflex corner cur: cur + rot(u - cur, turn) scaled to
// factor * |cur p|.
Point fan_point(Node& cur, Node& u, Node& p, double turn, double factor);

// |a b| through the current line_length operation.
double node_distance(Node& a, Node& b);
