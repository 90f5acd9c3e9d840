// The settings' stage choices put into the stage slots and hooks.
#include "run/stage_settings.h"

#include "base/hooks.h"
#include "base/settings.h"
#include "base/stage_slots.h"
#include "frontal/frontal.h"
#include "improve/renum_fron.h"
#include "improve/renum_sky.h"
#include "improve/smoothing.h"
#include "io/mesh_file.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/validity.h"
#include "store/contour.h"
#include "store/stitch.h"

void apply_stage_settings() {
    if (settings.no_symmetry) {
        stage_slots.mesh_loop = convex_entry_no_symmetry;
        stage_slots.mesh_loop_reflex = reflex_entry_no_symmetry;
    }
    if (settings.statistics) stage_slots.check_mesh = check_validity_with_statistics;
    if (settings.write_mesh) stage_slots.write_mesh = write_mesh_file;
    if (settings.numbering == NumberingKeyword::Renum) stage_slots.renumber = renumber_frontal;
    if (settings.numbering == NumberingKeyword::Skyline) stage_slots.renumber = renumber_skyline;
    if (settings.smoothing == SmoothingKeyword::SmoothMod) stage_slots.smooth = smooth_modified;
    if (settings.smoothing == SmoothingKeyword::NoSmooth) stage_slots.smooth = do_nothing;
    if (settings.contours == ContoursKeyword::QuietContours)
        stage_slots.stitch_sides = stitch_shared_sides_quietly;
    if (settings.contours == ContoursKeyword::FixContours) stage_slots.stitch_sides = stitch_cut_sides;
    if (settings.sides_never_equal) stage_slots.sides_equal = sides_never_equal;
    // keyword_frontal kept the list from overfilling.
    for (int i = 0; i < settings.frontal_layers; ++i) register_preprocess_hook(frontal_layer);
}
