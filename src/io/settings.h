#pragma once
#include <string>

inline constexpr int ORIENTATION_PORTRAIT = 3;
inline constexpr int ORIENTATION_LANDSCAPE = -3;

// Settings the parameter file fills; fixed once it has been read.
struct Settings {
    std::string plot_base_name = "output";
    int orientation = ORIENTATION_PORTRAIT;
    std::string submesh_file;  // empty: no submesh
    double zoom[3] = {0, 0, 0};
    bool zoom_on = false;
    std::string mesh_file = "stdout";
    bool clean_layer_nodes = false;
    bool smooth_layer_nodes = false;
    bool draw_enabled = true;
    bool constrained_smoothing = false;
    double constraint_factor = 0;
    // Off (the library's default), the contour dump keeps its chains and
    // writes no file.
    bool write_contour_files = true;
};

extern Settings settings;

void reset_settings();
