#include "improve/smoothing.h"

void smooth_standard() {}
void smooth_modified() {}
