// The record of what the run is.
#include "base/run_shape.h"

RunShape run_shape;

void reset_run_shape() { run_shape = RunShape{}; }
