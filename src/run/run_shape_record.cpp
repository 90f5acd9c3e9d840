// The record of what the run is, taken from the stage slots and the domains.
#include "run/run_shape_record.h"

#include "base/hooks.h"
#include "base/run_shape.h"
#include "base/stage_slots.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/validity.h"
#include "run/submesh_stages.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/geometry_ops.h"
#include "store/submesh.h"

namespace {

Meshers meshers_of(const StageSlots& s) {
    if (s.mesh_loop == convex_entry && s.mesh_loop_reflex == reflex_entry) return Meshers::Standard;
    if (s.mesh_loop == convex_entry_no_symmetry && s.mesh_loop_reflex == reflex_entry_no_symmetry)
        return Meshers::NoSymmetry;
    return Meshers::Replaced;
}

// The operations some domain has other than the run's own.
OperationSet replaced_operations() {
    GeometryOps own = default_geometry_ops();
    if (submesh_loaded()) use_submesh_operations(own);
    OperationSet replaced = 0;
    for (uint32_t i = 0; i < domain_count(); ++i) replaced |= operations_differing(domain_table[i].ops, own);
    return replaced;
}

}  // namespace

void record_run_shape() {
    const StageSlots& s = stage_slots;
    run_shape.submesh = submesh_loaded();
    run_shape.meshers = meshers_of(s);
    run_shape.statistics = s.check_mesh == check_validity_with_statistics;
    run_shape.domain_stages = s.spare_after_mesh != do_nothing_for_domain ||
                              s.spare_before_post_hooks != do_nothing_for_domain || !domain_hooks_empty();
    run_shape.sides_test_replaced = s.sides_equal != sides_equal_default && s.sides_equal != sides_never_equal;
    run_shape.replaced_operations = replaced_operations();
}
