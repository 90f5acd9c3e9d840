#include "run/program_state.h"

#include "improve/live_counts.h"
#include "io/contour_file.h"
#include "io/dumped_chains.h"
#include "io/settings.h"
#include "mesh/validity.h"
#include "plot/hardcopy.h"
#include "plot/plotlib.h"
#include "run/driver.h"
#include "run/console.h"
#include "run/error.h"
#include "run/hooks.h"
#include "run/key_wait.h"
#include "run/library_run.h"
#include "run/run_outcome.h"
#include "run/stage_slots.h"
#include "run/unfinished_files.h"
#include "run/view_state.h"
#include "run/workers.h"
#include "size/submesh.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/elems.h"
#include "store/element_estimate.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "store/sides.h"
#include "store/unit_scale.h"
#include "viewer/graphics.h"
#include "viewer/viewer.h"

void reset_program_state() {
    reset_nodes();
    reset_elements();
    reset_sides();
    reset_domains();
    reset_contour();
    reset_element_limit();
    reset_submesh();
    reset_geometry_ops();
    reset_unit_scale();
    fill_default_slots();
    reset_hooks();
    reset_settings();
    reset_messages();
    reset_run_outcome();
    reset_key_wait();
    reset_contour_reader();
    reset_driver();
    reset_view_state();
    reset_viewer();
    reset_hardcopy();
    reset_plot_library();
    reset_dumped_chains();
    reset_validity_statistics();
    reset_console();
    reset_library_input();
    remove_unfinished_files();
    live_node_count = 0;
    live_element_count = 0;
    set_graphics(nullptr);
    reset_workers();
}
