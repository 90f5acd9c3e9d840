// Settings: what the parameter file's keywords ask for.
#pragma once
#include <cstdint>
#include <map>
#include <string>

inline constexpr int ORIENTATION_PORTRAIT = 3;
inline constexpr int ORIENTATION_LANDSCAPE = -3;

// The last of the keywords that choose one stage; None: no such keyword,
// the stage stays as it is.
enum class NumberingKeyword { None, Renum, Skyline };
enum class SmoothingKeyword { None, SmoothMod, NoSmooth };
enum class ContoursKeyword { None, QuietContours, FixContours };

// Settings the parameter file fills; fixed once it has been read. The stage
// choices among them are put into the stage slots and hooks once every line
// is read (run/stage_settings.h).
struct Settings {
    std::string plot_base_name = "output";
    int orientation = ORIENTATION_PORTRAIT;
    std::string submesh_file;  // empty: no submesh
    std::string submesh_field; // of a .msh or .vtu submesh; empty: the first view, or the array "size"
    double zoom[3] = {0, 0, 0};
    bool zoom_on = false;
    std::string mesh_file = "stdout";
    bool clean_layer_nodes = false;
    bool smooth_layer_nodes = false;
    bool draw_enabled = true;
    bool constrained_smoothing = false;
    double constraint_factor = 0;
    // Off (the library's default), the contour dump writes no file.
    bool write_contour_files = true;
    // Name C TEXT and Material D TEXT: names of codes and domains (from 1).
    std::map<uint32_t, std::string> code_names;
    std::map<uint32_t, std::string> domain_names;
    double size_scale = 1;      // multiplies every vertex and submesh size as it is read
    bool export_sizes = false;  // the .msh and .vtu exports give every node's size

    // Stage choices.
    bool no_symmetry = false;        // NoSimmetry
    bool statistics = false;         // Statistics
    bool write_mesh = false;         // Output
    bool sides_never_equal = false;  // FixContours, whatever came after it
    NumberingKeyword numbering = NumberingKeyword::None;
    SmoothingKeyword smoothing = SmoothingKeyword::None;
    ContoursKeyword contours = ContoursKeyword::None;
    int frontal_layers = 0;  // Frontal lines, one preprocess hook each
};

extern Settings settings;

void reset_settings();
