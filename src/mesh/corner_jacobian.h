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

// Whether the Jacobian j at a corner of e meets the validity criterion: at
// least e.area2 * 2^-28 (so not a number fails), in an element with four
// different corners, a positive area2 and finite coordinates.
bool corner_passes(const Element& e, const CornerJacobian& j);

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

// Prints the success line when no corner failed; marks the run as not what
// was asked when a corner failed or there is no element.
void report_validity(uint32_t failures);
