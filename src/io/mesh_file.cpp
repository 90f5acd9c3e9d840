#include "io/mesh_file.h"

void write_mesh_file() {}
