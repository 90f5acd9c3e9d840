// The pipeline's stage order, and the window program's run around it.
#include "run/driver.h"

#include <malloc.h>

#include <string>

#include "base/console.h"
#include "base/hooks.h"
#include "base/run_progress.h"
#include "base/settings.h"
#include "base/stage_slots.h"
#include "base/view_state.h"
#include "base/viewer_state.h"
#include "draw/drawing.h"
#include "draw/graphics.h"
#include "improve/mesh_repair.h"
#include "io/input_file.h"
#include "io/node_coordinates.h"
#include "mesh/loop_partition.h"
#include "mesh/loop_task.h"
#include "mesh/mesh_quality.h"
#include "mesh/split_fork.h"
#include "run/domain_tasks.h"
#include "run/drawn_geometry.h"
#include "run/stage_check.h"
#include "run/startup.h"
#include "store/blocks.h"
#include "store/coded_edges.h"
#include "store/contour.h"
#include "store/drawn_regions.h"
#include "store/live_counts.h"
#include "store/nodes.h"
#include "store/submesh.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

unsigned pipeline_domain_count = 0;

void prepare_pipeline() {
    progress_stage("reading");
    stage_slots.read_input();
    check_stage("read_input", CHECK_LOOPS);
    prepare_drawn_geometry();
    prepare_domains();
}

void prepare_drawn_geometry() {
    check_drawn_geometry();
    check_stage("check_drawn_geometry", CHECK_LOOPS);
    orient_loops_and_place_holes();
    check_stage("orient_loops_and_place_holes", CHECK_LOOPS);
}

void prepare_domains() {
    progress_stage("preparing");
    run_start_hooks();
    check_stage("start hooks", CHECK_MESH | CHECK_LOOPS);
    discretize_sides();
    check_stage("discretize_sides", CHECK_LOOPS | CHECK_SIDES);
    run_preprocess_hooks();
    check_stage("preprocess hooks", CHECKS_BEFORE_STITCHING);
    pipeline_domain_count = domain_count();
}

void fit_view() {
    fit_window();
    // Without drawing the fit is skipped; the window still gets the view of
    // the whole geometry, so that the viewer and its hardcopies work after
    // the pipeline.
    if (!settings.draw_enabled) fit_window_to_geometry();
}

// The input is read and the view fitted before the window exists, because create_window takes its
// size from view_state and its title from parameter_file. No meshing happens here; the callback
// set below starts it.
void run_driver(int argc, char** argv) {
    startup(argc, argv);
    prepare_pipeline();
    Graphics& g = graphics();
    g.init_display_mode(0);
    fit_view();
    std::string title = "K I R O M - " + parameter_file;
    // The status bar runs below the picture.
    g.create_window(view_state.window_x, view_state.window_y, view_state.window_width,
                    view_state.window_height + STATUS_BAR_HEIGHT, title.c_str());
    g.set_clear_colour(1, 1, 1, 0);
    g.set_colour(0, 0, 0);
    g.set_display_callback(run_pipeline_in_first_redraw);
    apply_view();
}

void mesh_domain(Domain& d) {
    double S = 0;
    uint32_t n = 0;
    bool reflex = false;
    bool contour = true;
    Node* p = d.first;
    do {
        n += 1;
        S = S + p->area_term;
        if (p->flags & NODE_REFLEX) reflex = true;
        if (!(p->flags & NODE_CONTOUR)) contour = false;
        p = p->next;
    } while (p != d.first);
    // The elements of a loop add up to its area, and the contour's nodes
    // never move: a contour loop of no area or drawn inside out has no
    // mesh whose elements are all counter-clockwise.
    if (contour && !(S > 0)) no_split_line(*d.first);
    LoopTask task{S, n, d.first, WEIGHTS_DEFAULT};
    if (reflex)
        stage_slots.mesh_loop_reflex(task);
    else
        stage_slots.mesh_loop(task);
}

// What the viewer's status line tells of the finished mesh.
static MeshSummary summarize_mesh() {
    MeshQuality q = measure_mesh_quality();
    bool boundary = false;
    node_pool.for_each([&](const Node& n) { boundary = boundary || (n.flags & NODE_OPEN); });
    return {live_node_count,
            live_element_count,
            q.invalid_elements,
            q.worst_distortion,
            settings.draw_enabled && boundary,
            settings.draw_enabled && submesh.triangle_count > 0,
            !coded_edges().empty()};
}

void build_mesh() {
    Graphics& g = graphics();
    progress_stage("meshing");
    progress_domains(pipeline_domain_count);
    const unsigned apart = mesh_domains_apart(pipeline_domain_count);
    if (apart > 0) check_stage("domains meshed apart", CHECKS_BEFORE_STITCHING);
    // Domains meshed apart but not kept are meshed again below.
    progress_domains_done(apart);
    progress_elements(live_element_count);
    const bool forks = domains_mesh_alone(pipeline_domain_count);
    for (unsigned i = apart; i < pipeline_domain_count; ++i) {
        Domain& d = domain_table[i];
        use_domain_ops(d);
        run_domain_pre_hooks(d);
        check_stage("domain pre hooks", CHECKS_BEFORE_STITCHING);
        if (!forks || !mesh_with_forks(d.first, [&d] { mesh_domain(d); })) mesh_domain(d);
        check_stage("mesh_loop", CHECKS_BEFORE_STITCHING);
        g.flush();
        stage_slots.spare_after_mesh(d);
        check_stage("spare_after_mesh", CHECKS_BEFORE_STITCHING);
        g.flush();
        stage_slots.spare_before_post_hooks(d);
        check_stage("spare_before_post_hooks", CHECKS_BEFORE_STITCHING);
        g.flush();
        run_domain_post_hooks(d);
        check_stage("domain post hooks", CHECKS_BEFORE_STITCHING);
        progress_domains_done(i + 1);
        progress_elements(live_element_count);
    }
    g.finish();
    progress_stage("joining sides");
    stage_slots.stitch_sides();
    check_stage("stitch_sides", CHECKS_AFTER_STITCHING);
    g.finish();
    progress_stage("cleaning up");
    stage_slots.cosmetics();
    check_stage("cosmetics", CHECKS_AFTER_STITCHING);
    g.finish();
    progress_elements(live_element_count);
    progress_stage("numbering");
    stage_slots.renumber();
    check_stage("renumber", CHECKS_AFTER_STITCHING);
    progress_stage("smoothing");
    // The smoothing's own tables make the run's peak of memory: first the
    // heap gives back to the system what the meshing freed (on every worker's
    // arena), which it otherwise keeps to the end of the run.
    malloc_trim(0);
    stage_slots.smooth();
    check_stage("smooth", CHECKS_AFTER_STITCHING);
    // Only a mesh that would fail the check is mended; a mended topology
    // needs new numbers.
    progress_stage("checking");
    if (repair_invalid_mesh()) stage_slots.renumber();
    check_stage("mesh repair", CHECKS_AFTER_STITCHING);
    progress_elements(live_element_count);
}

void run_pipeline() {
    Graphics& g = graphics();
    build_mesh();
    g.finish();
    stage_slots.check_mesh();
    // After the check's last line, so that its verdict never stands alone
    // over an empty mesh.
    if (live_element_count == 0) console_printf("  no element was made\n");
    run_end_hooks();
    check_stage("end hooks", CHECKS_AFTER_STITCHING);
    progress_stage("writing");
    require_finite_output_coordinates();
    stage_slots.dump_contours();
    stage_slots.write_mesh();
    g.finish();
}

void run_pipeline_in_first_redraw() {
    Graphics& g = graphics();
    // The window was created STATUS_BAR_HEIGHT taller than the picture, so the picture's viewport
    // is shifted by that amount to leave the bar free.
    g.set_viewport(0, STATUS_BAR_HEIGHT, view_state.window_width, view_state.window_height);
    g.clear();
    draw_submesh();
    draw_contours();
    g.finish();
    // Runs to its end inside this callback. The viewer's callbacks are installed only afterwards,
    // so mouse and key events do not reach the viewer while the mesh is half built.
    run_pipeline();
    g.set_clear_colour(1, 1, 1, 0);
    g.set_colour(0, 0, 0);
    // Filled in before the redisplay is posted, so that the viewer's first picture already has the
    // figures.
    viewer_state.mesh = summarize_mesh();
    g.set_viewer_callbacks(ViewerCallbacks{viewer_display, viewer_mouse, viewer_motion,
                                           viewer_reshape, viewer_special_key, viewer_key,
                                           viewer_wheel, viewer_passive_motion});
    build_viewer_menu();
    g.post_redisplay();
}

void reset_driver() {
    parameter_file = "TestMesh.par";
    pipeline_domain_count = 0;
}
