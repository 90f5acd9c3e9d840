#include "improve/renum_std.h"

void renumber_standard() {}
