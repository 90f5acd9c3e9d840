#include "store/stitch.h"

void stitch_shared_sides() {}
void stitch_shared_sides_quietly() {}
