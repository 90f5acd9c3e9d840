#pragma once
#include <string>

struct Domain;

// Name of the parameter file ("TestMesh.par" until start-up sets it).
extern std::string parameter_file;

// Banner, parameter file name (prompted for without an argument; "help"
// ends the program with status 0) and the default stages.
void startup(int argc, char** argv);

// Start-up, prepare_pipeline, fit_view and the window's creation; the
// pipeline itself runs in first_display.
void run_driver(int argc, char** argv);

// Reading (the read_input slot), start hooks, side discretization and
// preprocess hooks; sets pipeline_domain_count.
void prepare_pipeline();

// The view of the geometry that the window, the viewer and the hardcopy use.
void fit_view();

// Meshes every domain of the pipeline and runs the global stages, from
// stitching to the mesh file.
void run_pipeline();

// The first redraw: draws the input, runs the pipeline, then hands the
// window to the viewer.
void first_display();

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
