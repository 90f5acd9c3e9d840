#include "mesh/validity.h"

void check_validity() {}
void check_validity_with_statistics() {}
