// The split score's weight tables.
#include "mesh/loop_task.h"

// Six factors per score; the last is 2^-28 in two tables, 1 in the third.
const double WEIGHTS_DEFAULT[6] = {0.52, 0.17, 0.0, 0.17, 0.14, 3.725290298461914e-09};
const double WEIGHTS_SMALL[6] = {0.5, 0.3, 0.1, 0.0, 0.0, 3.725290298461914e-09};
const double WEIGHTS_SMALL_NESTED[6] = {0.6, 0.25, 0.15, 0.0, 0.0, 1.0};
