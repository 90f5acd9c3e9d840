/*
 * Holds the one submesh, whose two arrays are released with free, so only memory from the C
 * allocator may be stored there.
 */
#include "size/submesh.h"

#include <cstdlib>

Submesh submesh;

bool submesh_loaded() { return submesh.triangles != nullptr || submesh.nodes != nullptr; }

void load_submesh(const std::string&) {}

void reset_submesh() {
    std::free(submesh.nodes);
    std::free(submesh.triangles);
    submesh = Submesh{};
}
