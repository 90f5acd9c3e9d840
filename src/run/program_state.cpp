// The reset of every program-wide table.
#include "run/program_state.h"

#include "base/console.h"
#include "base/error.h"
#include "base/hooks.h"
#include "base/key_wait.h"
#include "base/run_outcome.h"
#include "base/run_progress.h"
#include "base/run_shape.h"
#include "base/settings.h"
#include "base/stage_slots.h"
#include "base/unfinished_files.h"
#include "base/view_state.h"
#include "base/workers.h"
#include "draw/graphics.h"
#include "io/contour_file.h"
#include "io/input_file.h"
#include "io/vertex_places.h"
#include "mesh/loop_partition.h"
#include "mesh/split_fork.h"
#include "mesh/validity.h"
#include "plot/hardcopy.h"
#include "plot/plotlib.h"
#include "run/default_slots.h"
#include "run/driver.h"
#include "run/library_run.h"
#include "store/blocks.h"
#include "store/coded_edges.h"
#include "store/contour.h"
#include "store/element_estimate.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/live_counts.h"
#include "store/nodes.h"
#include "store/sides.h"
#include "store/submesh.h"
#include "store/unit_scale.h"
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
    reset_run_shape();
    reset_settings();
    reset_messages();
    reset_run_outcome();
    reset_progress();
    reset_key_wait();
    reset_contour_reader();
    reset_vertex_places();
    reset_input_files();
    reset_driver();
    reset_view_state();
    reset_viewer();
    reset_hardcopy();
    reset_plot_library();
    reset_side_rows();
    reset_validity_statistics();
    reset_fork_count();
    allow_last_resort_split(true);
    reset_console();
    reset_library_input();
    remove_unfinished_files();
    live_node_count = 0;
    live_element_count = 0;
    set_graphics(nullptr);
    reset_workers();
}
