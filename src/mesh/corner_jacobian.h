// The Jacobian of an element at a corner, its distortion and its check.
#pragma once
#include <cstdint>

#include "store/records.h"

// Derivatives of the bilinear map of an element at one of its corners.
struct CornerJacobian {
    double dx_dxi, dy_dxi;
    double dx_deta, dy_deta;
    double det;  // the Jacobian: a quarter of the cross product of the sides at the corner
};

// The map's derivatives at corner k (0..3), whose reference point is
// (-1,-1), (1,-1), (1,1) or (-1,1).
CornerJacobian corner_jacobian(const Element& e, int32_t k);

// An element is degenerate, whatever the sign of its Jacobians, at a corner
// whose angle's sine is below this (an angle within 0.06 degrees of 0 or
// 180: a sliver, or a triangle with a fourth corner on a side), or whose
// two sides are not both at least this fraction of the element's longest
// side (a side a solver sees as two coincident corners). Sides on the mesh
// boundary are the outline's as drawn: a boundary side is never too short,
// and a corner between two boundary sides is never too flat.
inline constexpr double DEGENERATE_SHAPE = 1.0e-3;

// The squares of the shortest and the longest side of the quadrilateral
// with these corners.
struct SideSquares {
    double shortest2, longest2;
};
SideSquares side_squares(const Node* const corners[4]);

// Whether a side whose square is side2 is below DEGENERATE_SHAPE times the
// longest side (longest2 its square), or either is not a number.
bool side_too_short(double side2, double longest2);

// Whether the shape tests below (corner_shape_passes, and the repair's
// score of short sides) take part in the criterion. The mesh repair first
// tries without them, as it mended meshes before they existed, so that a
// mesh it mends into one that passes them all keeps its bytes; everywhere
// else they are on. ShapeTestsOff switches them off for its lifetime.
bool shape_tests_on();
class ShapeTestsOff {
public:
    ShapeTestsOff();
    ~ShapeTestsOff();
    ShapeTestsOff(const ShapeTestsOff&) = delete;
    ShapeTestsOff& operator=(const ShapeTestsOff&) = delete;
};

// Whether corner k of e (corners counter-clockwise) is not degenerate: the
// cross product of its two sides at least DEGENERATE_SHAPE times the
// product of their lengths unless both sides lie on the mesh boundary, and
// each side not on the boundary at least DEGENERATE_SHAPE times the longest
// side. False for coordinates that are not numbers.
bool corner_shape_passes(const Element& e, int32_t k);

// Whether the Jacobian j at corner k of e meets the validity criterion: at
// least e.area2 * 2^-28 (so not a number fails), at a corner whose shape
// passes, in an element with four different corners, a positive area2 and
// finite coordinates.
bool corner_passes(const Element& e, int32_t k, const CornerJacobian& j);

// Whether every corner of e passes.
bool element_passes(const Element& e);

// Corners of live elements that fail the criterion, counted on the workers.
uint32_t failing_corner_count();

// True, after printing the failure line, when corner k fails the criterion.
bool report_if_invalid(const Element& e, int32_t k, const CornerJacobian& j);

// The mean corner distortion of e (0 for a square) into `distortion`. Adds
// the corners that fail to `failures`, printing each when `report`. False
// when e has no distortion: a corner fails, or its Jacobian is not positive.
bool element_distortion(const Element& e, bool report, uint32_t& failures, double& distortion);

// Reports the nodes in no element (report_orphan_nodes), then prints the
// success line when no corner failed and there is no such node; marks the
// run as not what was asked when either happened or there is no element.
void report_validity(uint32_t failures);
