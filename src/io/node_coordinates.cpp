// The sizes the exports give the nodes.
#include "io/node_coordinates.h"

#include "size/barycentric.h"
#include "size/point_location.h"
#include "store/submesh.h"

double node_output_size(const Node& n) {
    if (!submesh_loaded() || submesh.triangle_count == 0) return length_out(n.size);
    Node at = n;
    at.triangle = locate_in_submesh(at, n.triangle ? n.triangle : &submesh.triangles[0]);
    interpolate_size(at);
    return length_out(at.size);
}
