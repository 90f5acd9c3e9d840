// The operations and meshers a loaded submesh puts into the run.
#include "run/submesh_stages.h"

#include "base/stage_slots.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "size/arc_tri.h"
#include "size/line_tri1.h"
#include "store/blocks.h"
#include "store/geometry_ops.h"

void use_submesh_operations(GeometryOps& ops) {
    ops.line_subdivision = subdivide_line_by_submesh;
    ops.arc_subdivision = subdivide_arc_by_submesh;
    ops.line_element_count = default_line_element_count;
    ops.arc_element_count = default_arc_element_count;
}

void apply_submesh_stages() {
    use_submesh_operations(current_ops);
    for (uint32_t d = 0; d < domain_count(); ++d) use_submesh_operations(domain_table[d].ops);
    stage_slots.mesh_loop = convex_entry_no_symmetry;
    stage_slots.mesh_loop_reflex = reflex_entry_no_symmetry;
}
