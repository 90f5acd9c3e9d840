#include "frontal/frontal.h"

void frontal_layer() {}
