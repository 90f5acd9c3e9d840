// The default read_input stage and the end of reading.
#include "run/read_input.h"

#include "base/settings.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "io/parameter_file.h"
#include "io/submesh_reader.h"
#include "run/run_shape_record.h"
#include "run/stage_settings.h"
#include "run/submesh_stages.h"
#include "run/unscaled_probe.h"
#include "store/spacing_cap.h"
#include "store/unit_scale.h"

// The submesh the settings name with its stages, then the record of what
// the run is: what reading ends with, for the run and its probes alike.
static void end_reading() {
    if (!settings.submesh_file.empty()) {
        load_submesh(settings.submesh_file, settings.submesh_field);
        apply_submesh_stages();
    }
    record_run_shape();
}

void finish_reading_input() {
    apply_stage_settings();
    // Before the submesh is located and the sides are discretized: geometry
    // far from the unit's size is scaled, unless it meshes soundly as it is.
    int k = wanted_unit_exponent();
    if (k != 0 && !unscaled_run_sound(end_reading)) apply_unit_scale(k);
    // Vertices much closer than their sizes: meshed as they are when that is
    // sound (the same probe, now of the geometry as it stands), otherwise
    // with every size capped at twice the vertex spacing, or at the spacing
    // where that is not sound either.
    if (sizes_above_spacing() && !unscaled_run_sound(end_reading)) {
        cap_sizes_by_spacing(2);
        if (!unscaled_run_sound(end_reading)) cap_sizes_by_spacing(1);
    }
    end_reading();
    if (settings.write_mesh && settings.mesh_file != "stdout") refuse_input_as_output(settings.mesh_file);
}

void read_parameter_file() {
    settings.orientation = ORIENTATION_PORTRAIT;
    if (!read_parameter_lines(parameter_file)) report_no_contour_line(parameter_file);
    finish_reading_input();
}
