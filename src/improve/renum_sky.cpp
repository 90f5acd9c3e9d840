#include "improve/renum_sky.h"

void renumber_skyline() {}
