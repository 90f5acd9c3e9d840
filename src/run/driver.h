// The pipeline's stage order and the window program's run.
#pragma once

struct Domain;

// Start-up, prepare_pipeline, fit_view and the window's creation; the
// pipeline itself runs in run_pipeline_in_first_redraw.
void run_driver(int argc, char** argv);

// Reading (the read_input slot), prepare_drawn_geometry, then prepare_domains.
void prepare_pipeline();

// After reading, on the loops as drawn: their faults end the run, sides
// that other domains' vertices meet inside are split, then clockwise loops
// are reversed and holes and inclusions placed. The unscaled probe runs it
// too, so that it meshes what the run would.
void prepare_drawn_geometry();

// After reading: the start hooks, side discretization and the preprocess
// hooks; sets pipeline_domain_count.
void prepare_domains();

// The view of the geometry that the window, the viewer and the hardcopy use.
void fit_view();

// build_mesh, then the check, the end hooks, the contour dump and the mesh
// file.
void run_pipeline();

// The first redraw: draws the input, runs the pipeline, then hands the
// window to the viewer.
void run_pipeline_in_first_redraw();

// The meshing part of run_pipeline: every domain, then stitching, cosmetics,
// renumbering, smoothing and the repair, up to the check.
void build_mesh();

// Meshes one domain's loop through mesh_loop or mesh_loop_reflex.
void mesh_domain(Domain& d);

// Computes ViewState from the bounding box of the live nodes; nothing when
// drawing is off.
void fit_window();
// The same, whatever the drawing switch says.
void fit_window_to_geometry();

// The number of domains the pipeline meshes, taken after the preprocess hooks.
extern unsigned pipeline_domain_count;

void reset_driver();
