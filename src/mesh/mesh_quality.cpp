// The quality of the finished mesh, measured silently.
#include "mesh/mesh_quality.h"

#include "mesh/corner_jacobian.h"
#include "store/elems.h"

// Walks the live elements once, counting those with failed corners and keeping the largest
// distortion among the rest.
MeshQuality measure_mesh_quality() {
    MeshQuality q{0, 0};
    for_each_live_element([&](const Element& e) {
        uint32_t failures = 0;
        double d;
        bool measurable = element_distortion(e, false, failures, d);
        // A failed corner keeps the element out of the worst distortion, even if measurable.
        if (failures > 0) {
            q.invalid_elements += 1;
        } else if (measurable && d > q.worst_distortion) {
            q.worst_distortion = d;
        }
    });
    return q;
}
