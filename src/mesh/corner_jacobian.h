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

// True, after printing the failure line, when the Jacobian at corner k is
// below e.area2 * 2^-28 or not a number, or when the element has a repeated
// corner, an area2 that is not positive or a coordinate that is not finite.
bool report_if_invalid(const Element& e, int32_t k, const CornerJacobian& j);

// Prints the success line when no corner failed.
void report_validity(uint32_t failures);
