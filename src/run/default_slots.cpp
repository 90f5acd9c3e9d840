// The default stage of every slot.
#include "run/default_slots.h"

#include "base/stage_slots.h"
#include "improve/renum_std.h"
#include "improve/smoothing.h"
#include "io/contour_dump.h"
#include "mesh/cosmetics.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/validity.h"
#include "run/read_input.h"
#include "store/contour.h"
#include "store/stitch.h"

void fill_default_slots() {
    // The values are matched to the members of StageSlots by position, so their order must follow
    // the declaration in base/stage_slots.h. The whole table is replaced: a stage installed
    // earlier is lost, so custom stages have to be set afterwards.
    stage_slots = StageSlots{
        read_parameter_file,
        stitch_shared_sides,
        run_cosmetics,
        renumber_standard,
        smooth_standard,
        check_validity,
        dump_contour_files,
        do_nothing,
        convex_entry,
        reflex_entry,
        sides_equal_default,
        do_nothing_for_domain,
        do_nothing_for_domain,
    };
}
