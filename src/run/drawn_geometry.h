// The check of the loops as drawn, before the sides are discretized.
#pragma once

// Examines every domain's loop (store/drawn_loops.h). A fault ends the run
// with error 9 and a line naming where it was read, the domain, the sides
// and the place. Otherwise each side that a vertex of another domain meets
// inside is split there (store/side_split.h), so that the two domains share
// the parts, with the line `  domain D, side from vertex I to vertex J split
// at (X, Y) to meet domain E` (vertices numbered as read).
void check_drawn_geometry();
