#include "io/contour_dump.h"

void dump_contour_files() {}
