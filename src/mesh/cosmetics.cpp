#include "mesh/cosmetics.h"

void run_cosmetics() {}
