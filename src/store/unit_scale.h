// The power-of-two scale of geometry far from the unit's size.
#pragma once

// Geometry far from the unit's size can be meshed at a power-of-two multiple
// of its size, so that the fixed tolerances of the geometry operations
// (2^-28 for coordinates and lengths) stay small beside the elements and the
// absolute thresholds of the angle and cross-product tests keep their sense.
// Multiplying by a power of two is exact in binary floating point, so the
// mesh is the one the input would get at that size, and every length that
// leaves the program is scaled back exactly.

// The exponent k of the scale 2^k with 1 <= E * 2^k < 2, E the largest extent
// of the bounding box of the nodes made so far (the contour vertices), when
// E is below 2^-4 or at least 2^10; 0 otherwise (and for E = 0).
int wanted_unit_exponent();

// Scales those nodes' coordinates and sizes and the contour sides' radii by
// 2^k, and makes length_in, length_out and area_out use the same k.
void apply_unit_scale(int k);

// A length read after apply_unit_scale (the submesh), in meshing units.
double length_in(double input);
// A length or an area of the mesher, in the input's units.
double length_out(double length);
double area_out(double area);

void reset_unit_scale();
