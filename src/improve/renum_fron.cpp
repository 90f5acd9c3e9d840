#include "improve/renum_fron.h"

void renumber_frontal() {}
