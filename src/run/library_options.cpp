// The library's options as the parameter-file keywords they stand for.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "base/hooks.h"
#include "base/settings.h"
#include "io/export_mesh.h"
#include "io/parameter_file.h"
#include "kirom/kirom.h"
#include "run/library_run.h"

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

const char* language_keyword(kirom::Language l) {
    switch (l) {
        case kirom::Language::Spanish: return "Spanish\n";
        case kirom::Language::Catalan: return "Catalan\n";
        case kirom::Language::French: return "French\n";
        default: return "";
    }
}

const char* numbering_keyword(kirom::Numbering n) {
    if (n == kirom::Numbering::Frontal) return "Renum\n";
    if (n == kirom::Numbering::Skyline) return "Skyline\n";
    return "";
}

const char* smoothing_keyword(kirom::Smoothing s) {
    if (s == kirom::Smoothing::Modified) return "SmoothMod\n";
    if (s == kirom::Smoothing::None) return "NoSmooth\n";
    return "";
}

const char* shared_sides_keyword(kirom::SharedSides s) {
    if (s == kirom::SharedSides::StitchQuietly) return "QuietContours\n";
    if (s == kirom::SharedSides::Keep) return "FixContours\n";
    return "";
}

// A name with its line breaks made spaces: it stays on its keyword's line,
// which then rejects it, instead of starting lines of its own.
std::string one_line(std::string name) {
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    return name;
}

void refuse(const char* option, const std::string& expected, const std::string& got) {
    throw std::invalid_argument(std::string(option) + ": expected " + expected + ", got " + got);
}

void check_name(const char* option, const std::string& name) {
    if (name.find_first_of("\n\r") != std::string::npos) refuse(option, "a name on one line", "a line break");
}

}  // namespace

void check_library_options(const kirom::Options& o) {
    if (o.threads < 1 || o.threads > kirom::MAX_THREADS)
        refuse("threads", "a whole number from 1 to " + std::to_string(kirom::MAX_THREADS), std::to_string(o.threads));
    if (o.frontal_layers < 0) refuse("frontal_layers", "a whole number from 0", std::to_string(o.frontal_layers));
    if (o.max_elements == 0) refuse("max_elements", "a positive number", "0");
    if (!(o.size_scale > 0) || !std::isfinite(o.size_scale)) refuse("size_scale", "a positive number", number(o.size_scale));
    for (const std::string& name : o.exports)
        if (!export_format_known(name)) refuse("exports", "a name ending in .msh, .vtu or .svg", "\"" + name + "\"");
    check_name("mesh_file", o.mesh_file);
    check_name("plot_base_name", o.plot_base_name);
}

namespace kirom {

// The language comes first, so that every message of the other lines is
// in it.
std::string parameter_lines(const Options& o) {
    std::string lines = language_keyword(o.language);
    if (!o.symmetry) lines += "NoSimmetry\n";
    lines += numbering_keyword(o.numbering);
    lines += smoothing_keyword(o.smoothing);
    if (o.constrained_smoothing) lines += "CSmooth " + number(o.constraint_factor) + "\n";
    if (o.statistics) lines += "Statistics\n";
    lines += shared_sides_keyword(o.shared_sides);
    // One line past the hook list already ends the run with message 22.
    for (int i = 0; i < o.frontal_layers && i <= HOOK_LIST_SIZE; ++i) lines += "Frontal\n";
    if (o.clean_layer_nodes) lines += "FCosmetics\n";
    if (o.smooth_layer_nodes) lines += "FSmooth\n";
    if (!o.mesh_file.empty()) lines += "Output " + o.mesh_file + "\n";
    if (!o.draw) lines += "NoDraw\n";
    bool landscape = o.orientation == Orientation::Landscape;
    if (landscape || o.plot_base_name != "output")
        lines += std::string(landscape ? "Landscape " : "Portrait ") + o.plot_base_name + "\n";
    if (o.zoom)
        lines += "Zoom " + number(o.zoom_values[0]) + " " + number(o.zoom_values[1]) + " " +
                 number(o.zoom_values[2]) + "\n";
    for (const auto& [code, name] : o.code_names) lines += "Name " + std::to_string(code) + " " + one_line(name) + "\n";
    for (const auto& [domain, name] : o.domain_names)
        lines += "Material " + std::to_string(domain) + " " + one_line(name) + "\n";
    return lines;
}

}  // namespace kirom

void apply_library_options(const kirom::Options& o) {
    std::string lines = kirom::parameter_lines(o);
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start) + 1;
        process_parameter_line(lines.substr(start, end - start).c_str());
        start = end;
    }
    // Names are taken whole: a parameter line keeps only their first word.
    if (!o.mesh_file.empty()) settings.mesh_file = o.mesh_file;
    settings.plot_base_name = o.plot_base_name;
    settings.write_contour_files = o.contour_files;
    settings.export_sizes = o.export_sizes;
    settings.size_scale = o.size_scale;
}
