#pragma once

// Geometry much smaller than the unit is meshed at a power-of-two multiple
// of its size, so that the fixed tolerances of the geometry operations
// (2^-28 for coordinates and lengths) stay small beside the elements.
// Multiplying by a power of two is exact in binary floating point, so the
// mesh is the one the input would get at that size, and every length that
// leaves the program is scaled back exactly.

// When the largest extent E of the bounding box of the nodes made so far
// (the contour vertices) is below 2^-4, picks 2^k with 1 <= E * 2^k < 2 and
// scales those nodes' coordinates and sizes and the contour sides' radii by
// it. Otherwise leaves everything as it is (k = 0).
void choose_unit_scale();

// A length read after choose_unit_scale (the submesh), in meshing units.
double length_in(double input);
// A length or an area of the mesher, in the input's units.
double length_out(double length);
double area_out(double area);

void reset_unit_scale();
