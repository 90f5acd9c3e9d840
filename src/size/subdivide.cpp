/*
 * The line count returned is the magnitude of the count given.
 */
#include "size/subdivide.h"

int subdivide_line(Segment&, double, int count, uint32_t) { return count < 0 ? -count : count; }
void subdivide_arc(Arc&, double, int, uint32_t) {}
