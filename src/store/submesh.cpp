// The submesh record and its reset.
#include "store/submesh.h"

#include <cstdlib>

Submesh submesh;

bool submesh_loaded() { return submesh.loaded; }

void reset_submesh() {
    std::free(submesh.nodes);
    std::free(submesh.triangles);
    submesh = Submesh{};
}
