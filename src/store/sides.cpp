// The side pool.
#include "store/sides.h"

SidePool side_pool;

ContourSide* new_side() { return side_pool.take(); }

void reset_sides() { side_pool.reset(); }
