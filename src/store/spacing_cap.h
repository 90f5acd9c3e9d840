// Vertex sizes capped by the spacing of the vertices along the boundary.
#pragma once

// Whether 16 vertices or more ask for elements more than twice as large as
// their spacing, the length of the shorter side at each: an outline
// digitized more finely than it is to be meshed, whose mesh may have to
// bridge the two scales.
bool sizes_above_spacing();

// Caps the size of every vertex at `spacings` times its spacing: the
// shortest side at that point over every domain that has a vertex there, so
// that a shared vertex keeps one size. Sides of no length do not count.
void cap_sizes_by_spacing(double spacings);
