// The table of the library's options.
#include "run/option_table.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>

#include "base/hooks.h"
#include "base/settings.h"
#include "base/workers.h"
#include "io/export_formats.h"
#include "store/element_estimate.h"

using kirom::Options;

std::string exact_number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

namespace {

template <auto Member>
ChoiceField choice(std::span<const OptionChoice> choices) {
    return {choices, [](const Options& o) { return static_cast<int>(o.*Member); },
            [](Options& o, int v) { o.*Member = static_cast<std::remove_reference_t<decltype(o.*Member)>>(v); }};
}

using kirom::Language;
using kirom::Numbering;
using kirom::Orientation;
using kirom::SharedSides;
using kirom::Smoothing;

template <typename E>
constexpr OptionChoice value(E e, const char* name, const char* keyword) {
    return {name, static_cast<int>(e), keyword};
}

const OptionChoice languages[] = {value(Language::English, "english", "English"),
                                  value(Language::Spanish, "spanish", "Spanish"),
                                  value(Language::Catalan, "catalan", "Catalan"),
                                  value(Language::French, "french", "French")};
const OptionChoice numberings[] = {value(Numbering::Standard, "standard", ""),
                                   value(Numbering::Frontal, "frontal", "Renum"),
                                   value(Numbering::Skyline, "skyline", "Skyline")};
const OptionChoice smoothings[] = {value(Smoothing::Standard, "standard", ""),
                                   value(Smoothing::Modified, "modified", "SmoothMod"),
                                   value(Smoothing::None, "none", "NoSmooth")};
const OptionChoice shared_sides[] = {value(SharedSides::Stitch, "stitch", ""),
                                     value(SharedSides::StitchQuietly, "stitch_quietly", "QuietContours"),
                                     value(SharedSides::Keep, "keep", "FixContours")};
const OptionChoice orientations[] = {value(Orientation::Portrait, "portrait", "Portrait"),
                                     value(Orientation::Landscape, "landscape", "Landscape")};

// A name with its line breaks made spaces: it stays on its keyword's line,
// which then rejects it, instead of starting lines of its own.
std::string one_line(std::string name) {
    for (char& c : name)
        if (c == '\n' || c == '\r') c = ' ';
    return name;
}

[[noreturn]] void refuse(const char* option, const std::string& expected, const std::string& got) {
    throw std::invalid_argument(std::string(option) + ": expected " + expected + ", got " + got);
}

// A file name on a parameter line: a line break would start lines of its own.
void check_one_line(const char* option, const std::string& name) {
    if (name.find_first_of("\n\r") != std::string::npos) refuse(option, "a name on one line", "a line break");
}

std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

void csmooth_line(const Options& o, std::string& lines) {
    if (o.constrained_smoothing) lines += "CSmooth " + exact_number(o.constraint_factor) + "\n";
}

void frontal_lines(const Options& o, std::string& lines) {
    // One line past the hook list already ends the run with message 22.
    for (int i = 0; i < o.frontal_layers && i <= HOOK_LIST_SIZE; ++i) lines += "Frontal\n";
}

void output_line(const Options& o, std::string& lines) {
    if (!o.mesh_file.empty()) lines += "Output " + o.mesh_file + "\n";
}

void orientation_line(const Options& o, std::string& lines) {
    bool landscape = o.orientation == Orientation::Landscape;
    if (landscape || o.plot_base_name != "output")
        lines += std::string(landscape ? "Landscape " : "Portrait ") + o.plot_base_name + "\n";
}

void zoom_line(const Options& o, std::string& lines) {
    if (o.zoom)
        lines += "Zoom " + exact_number(o.zoom_values[0]) + " " + exact_number(o.zoom_values[1]) + " " +
                 exact_number(o.zoom_values[2]) + "\n";
}

void name_lines(const char* keyword, const std::map<int, std::string>& names, std::string& lines) {
    for (const auto& [number, name] : names)
        lines += std::string(keyword) + " " + std::to_string(number) + " " + one_line(name) + "\n";
}

// A positive finite number.
std::string set_size_scale(Options& o, const char* text) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != 0 || !(value > 0) || !std::isfinite(value))
        return "needs a positive number, not " + quoted(text);
    o.size_scale = value;
    return "";
}

// A positive whole number of elements.
std::string set_max_elements(Options& o, const char* text) {
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || text[0] == '-' || value == 0)
        return "needs a positive number, not " + quoted(text);
    o.max_elements = value;
    return "";
}

std::string set_threads(Options& o, const char* text) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < 1) return "needs a positive number, not " + quoted(text);
    if (errno == ERANGE || n > kirom::MAX_THREADS)
        return "takes at most " + std::to_string(kirom::MAX_THREADS) + " threads, not " + quoted(text);
    o.threads = static_cast<int>(n);
    return "";
}

template <auto Member>
std::string switch_on(Options& o, const char*) {
    o.*Member = true;
    return "";
}

std::string add_export(Options& o, const char* name) {
    if (!export_format_of(name)) return quoted(name) + " names no known format (" + export_suffix_list() + ")";
    o.exports.push_back(name);
    return "";
}

const OptionEntry entries[] = {
    {.name = "language",
     .field = choice<&Options::language>(languages),
     .help = "of the messages: 'english', 'spanish', 'catalan' or 'french'"},
    {.name = "symmetry", .field = &Options::symmetry, .help = "False: do not mirror symmetric halves (NoSimmetry)",
     .keyword = "NoSimmetry"},
    {.name = "numbering",
     .field = choice<&Options::numbering>(numberings),
     .help = "element numbering: 'standard', 'frontal' (Renum) or 'skyline' (Skyline)"},
    {.name = "smoothing",
     .field = choice<&Options::smoothing>(smoothings),
     .help = "'standard', 'modified' (SmoothMod) or 'none' (NoSmooth)"},
    {.name = "constrained_smoothing",
     .field = &Options::constrained_smoothing,
     .help = "constrained smoothing of frontal-layer nodes (CSmooth), with constraint_factor",
     .lines = csmooth_line},
    {.name = "constraint_factor", .field = &Options::constraint_factor, .help = "the factor of CSmooth"},
    {.name = "statistics", .field = &Options::statistics, .help = "distortion, angle and size statistics (Statistics)",
     .keyword = "Statistics"},
    {.name = "shared_sides",
     .field = choice<&Options::shared_sides>(shared_sides),
     .help = "'stitch', 'stitch_quietly' (QuietContours) or 'keep' (FixContours)"},
    {.name = "frontal_layers",
     .field = &Options::frontal_layers,
     .help = "layers of elements along every boundary (Frontal lines); more than 32: message 22",
     .lines = frontal_lines,
     .check =
         [](const Options& o) {
             if (o.frontal_layers < 0)
                 refuse("frontal_layers", "a whole number from 0", std::to_string(o.frontal_layers));
         }},
    {.name = "clean_layer_nodes", .field = &Options::clean_layer_nodes,
     .help = "frontal-layer nodes may be cleaned up (FCosmetics)", .keyword = "FCosmetics"},
    {.name = "smooth_layer_nodes", .field = &Options::smooth_layer_nodes,
     .help = "frontal-layer nodes may be smoothed (FSmooth)", .keyword = "FSmooth"},
    // Names are taken whole: a parameter line keeps only their first word.
    {.name = "mesh_file",
     .field = &Options::mesh_file,
     .help = "write the mesh file (Output NAME; 'stdout' allowed); '': none",
     .lines = output_line,
     .apply =
         [](const Options& o) {
             if (!o.mesh_file.empty()) settings.mesh_file = o.mesh_file;
         },
     .check = [](const Options& o) { check_one_line("mesh_file", o.mesh_file); }},
    {.name = "draw", .field = &Options::draw, .help = "False: NoDraw", .keyword = "NoDraw"},
    {.name = "orientation",
     .field = choice<&Options::orientation>(orientations),
     .help = "of PostScript hardcopies: 'portrait' or 'landscape'",
     .lines = orientation_line},
    {.name = "plot_base_name",
     .field = &Options::plot_base_name,
     .help = "base name of PostScript hardcopies",
     .apply = [](const Options& o) { settings.plot_base_name = o.plot_base_name; },
     .check = [](const Options& o) { check_one_line("plot_base_name", o.plot_base_name); }},
    {.name = "zoom", .field = ZoomField{}, .help = "three numbers (Zoom X Y H; no effect)", .lines = zoom_line},
    {.name = "code_names",
     .field = &Options::code_names,
     .help = "names of codes, {code: name} (Name lines)",
     .lines = [](const Options& o, std::string& lines) { name_lines("Name", o.code_names, lines); }},
    {.name = "domain_names",
     .field = &Options::domain_names,
     .help = "names of domains, {domain from 1: name} (Material lines)",
     .lines = [](const Options& o, std::string& lines) { name_lines("Material", o.domain_names, lines); }},

    // Beyond the parameter file.
    {.name = "contour_files",
     .field = &Options::contour_files,
     .help = "write contour_N.dat in the current folder",
     .apply = [](const Options& o) { settings.write_contour_files = o.contour_files; }},
    {.name = "threads",
     .field = &Options::threads,
     .help = "threads for work independent of its order (1 to 1024); the same mesh for any count",
     .apply = [](const Options& o) { set_worker_count(o.threads); },
     .check =
         [](const Options& o) {
             if (o.threads < 1 || o.threads > kirom::MAX_THREADS)
                 refuse("threads", "a whole number from 1 to " + std::to_string(kirom::MAX_THREADS),
                        std::to_string(o.threads));
         },
     .command = {"-j", "THREADS", "a number of threads",
                 "threads for the work that does not depend on its order\n"
                 "(default: the machine's hardware threads); the output is\n"
                 "the same for every count",
                 set_threads}},
    {.name = "hardcopy",
     .field = &Options::hardcopy,
     .help = "the PostScript hardcopy",
     .command = {"--postscript", nullptr, nullptr,
                 "after meshing, also write one PostScript hardcopy of the\n"
                 "whole geometry with the mesh, as the window's menu entry\n"
                 "\"Output .ps file\" would (BASE_1.ps, BASE from the Portrait or\n"
                 "Landscape line, \"output\" by default)",
                 switch_on<&Options::hardcopy>}},
    {.name = "exports",
     .field = &Options::exports,
     .help = "files to write after the run (.msh, .vtu, .svg)",
     .check =
         [](const Options& o) {
             for (const std::string& name : o.exports)
                 if (!export_format_of(name))
                     refuse("exports", "a name ending in " + export_suffix_list(), quoted(name.c_str()));
         },
     .command = {"--export", "FILE", "a file name",
                 "after meshing, also write the mesh to FILE in the format\n"
                 "its suffix names: .msh (Gmsh MSH 2.2), .vtu (VTK XML\n"
                 "unstructured grid) or .svg (a picture); may be repeated",
                 add_export}},
    {.name = "export_sizes",
     .field = &Options::export_sizes,
     .help = "the .msh and .vtu exports give every node's size",
     .apply = [](const Options& o) { settings.export_sizes = o.export_sizes; },
     .command = {"--export-size", nullptr, nullptr,
                 "the .msh and .vtu exports also give the size each node got\n"
                 "(a $NodeData view or point data \"size\"), which a later\n"
                 "run can take as its size field: Submesh FILE.msh",
                 switch_on<&Options::export_sizes>}},
    {.name = "size_scale",
     .field = &Options::size_scale,
     .help = "multiplies every vertex and submesh size",
     .apply = [](const Options& o) { settings.size_scale = o.size_scale; },
     .check =
         [](const Options& o) {
             if (!(o.size_scale > 0) || !std::isfinite(o.size_scale))
                 refuse("size_scale", "a positive number", exact_number(o.size_scale));
         },
     .command = {"--size-scale", "F", "a factor",
                 "multiply every vertex and submesh size by F (a positive\n"
                 "number) before anything else: 0.5 gives about four times\n"
                 "the elements",
                 set_size_scale}},
    {.name = "max_elements",
     .field = &Options::max_elements,
     .help = "estimated elements beyond which the run stops (message 3)",
     .apply = [](const Options& o) { max_elements = o.max_elements; },
     .check =
         [](const Options& o) {
             if (o.max_elements == 0) refuse("max_elements", "a positive number", "0");
         },
     .command = {"--max-elements", "N", "a number of elements",
                 "stop with message 3 before meshing when the domains would\n"
                 "need more than N elements (50000000 by default)",
                 set_max_elements}},
    {.name = "keep_exports", .field = &Options::keep_exports, .help = "keep the export texts for Mesh.write"},
    {.name = "keep_mesh",
     .field = &Options::keep_mesh,
     .help = "False: the Mesh holds only as_asked, the counts, the file and the console text"},
    {.name = "keep_statistics",
     .field = &Options::keep_statistics,
     .help = "without keep_mesh, still measure the statistics and valid"},
};

// A field added to kirom::Options stops the build here until the table has
// its entry (and this size is brought up to date).
static_assert(sizeof(Options) == 312, "every field of kirom::Options needs its entry in the table");

}  // namespace

std::span<const OptionEntry> option_table() { return entries; }
