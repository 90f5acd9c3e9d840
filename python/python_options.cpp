#include "python_options.h"

#include <map>
#include <vector>

#include "python_values.h"

namespace {

using kirom::Options;

template <typename E>
using Names = std::vector<std::pair<const char*, E>>;

const Names<kirom::Numbering> numberings = {{"standard", kirom::Numbering::Standard},
                                            {"frontal", kirom::Numbering::Frontal},
                                            {"skyline", kirom::Numbering::Skyline}};
const Names<kirom::Smoothing> smoothings = {{"standard", kirom::Smoothing::Standard},
                                            {"modified", kirom::Smoothing::Modified},
                                            {"none", kirom::Smoothing::None}};
const Names<kirom::SharedSides> shared_sides = {{"stitch", kirom::SharedSides::Stitch},
                                                {"stitch_quietly", kirom::SharedSides::StitchQuietly},
                                                {"keep", kirom::SharedSides::Keep}};
const Names<kirom::Language> languages = {{"english", kirom::Language::English},
                                          {"spanish", kirom::Language::Spanish},
                                          {"catalan", kirom::Language::Catalan},
                                          {"french", kirom::Language::French}};
const Names<kirom::Orientation> orientations = {{"portrait", kirom::Orientation::Portrait},
                                                {"landscape", kirom::Orientation::Landscape}};

template <typename E>
std::string names_of(const Names<E>& names) {
    std::string text;
    for (const auto& [name, value] : names) text += (text.empty() ? "'" : ", '") + std::string(name) + "'";
    return text;
}

template <typename E>
E choice(const py::handle& v, const Names<E>& names, const std::string& place) {
    std::string name = text_value(v, place);
    for (const auto& [n, value] : names)
        if (name == n) return value;
    value_error(place, "'" + name + "' is none of " + names_of(names));
}

template <typename E>
std::string name_of(E value, const Names<E>& names) {
    for (const auto& [n, v] : names)
        if (v == value) return std::string("'") + n + "'";
    return "";
}

std::vector<std::string> texts_value(const py::handle& v, const std::string& place) {
    if (py::isinstance<py::str>(v) || !py::isinstance<py::sequence>(v)) type_error(place, "a list of names", v);
    std::vector<std::string> texts;
    py::sequence items = py::reinterpret_borrow<py::sequence>(v);
    for (size_t i = 0; i < items.size(); ++i) texts.push_back(text_value(items[i], place + "[" + std::to_string(i) + "]"));
    return texts;
}

std::string shown(bool b) { return b ? "True" : "False"; }
std::string shown(const std::string& s) { return "'" + s + "'"; }
std::string shown(double d) { return py::cast<std::string>(py::repr(py::float_(d))); }
template <typename N>
std::string shown(N n) { return std::to_string(n); }

struct Entry {
    const char* name;
    const char* help;
    void (*set)(Options&, const py::handle&, const std::string& place);
    std::string (*shown_default)(const Options&);
};

// Every field of kirom::Options, in its order there.
const Entry entries[] = {
    {"symmetry", "False: do not mirror symmetric halves (NoSimmetry)",
     [](Options& o, const py::handle& v, const std::string& p) { o.symmetry = bool_value(v, p); },
     [](const Options& o) { return shown(o.symmetry); }},
    {"numbering", "element numbering: 'standard', 'frontal' (Renum) or 'skyline' (Skyline)",
     [](Options& o, const py::handle& v, const std::string& p) { o.numbering = choice(v, numberings, p); },
     [](const Options& o) { return name_of(o.numbering, numberings); }},
    {"smoothing", "'standard', 'modified' (SmoothMod) or 'none' (NoSmooth)",
     [](Options& o, const py::handle& v, const std::string& p) { o.smoothing = choice(v, smoothings, p); },
     [](const Options& o) { return name_of(o.smoothing, smoothings); }},
    {"constrained_smoothing", "constrained smoothing of frontal-layer nodes (CSmooth), with constraint_factor",
     [](Options& o, const py::handle& v, const std::string& p) { o.constrained_smoothing = bool_value(v, p); },
     [](const Options& o) { return shown(o.constrained_smoothing); }},
    {"constraint_factor", "the factor of CSmooth",
     [](Options& o, const py::handle& v, const std::string& p) { o.constraint_factor = real_value(v, p); },
     [](const Options& o) { return shown(o.constraint_factor); }},
    {"statistics", "distortion, angle and size statistics (Statistics)",
     [](Options& o, const py::handle& v, const std::string& p) { o.statistics = bool_value(v, p); },
     [](const Options& o) { return shown(o.statistics); }},
    {"shared_sides", "'stitch', 'stitch_quietly' (QuietContours) or 'keep' (FixContours)",
     [](Options& o, const py::handle& v, const std::string& p) { o.shared_sides = choice(v, shared_sides, p); },
     [](const Options& o) { return name_of(o.shared_sides, shared_sides); }},
    {"frontal_layers", "layers of elements along every boundary (Frontal lines); more than 32: message 22",
     [](Options& o, const py::handle& v, const std::string& p) { o.frontal_layers = int_value(v, p); },
     [](const Options& o) { return shown(o.frontal_layers); }},
    {"clean_layer_nodes", "frontal-layer nodes may be cleaned up (FCosmetics)",
     [](Options& o, const py::handle& v, const std::string& p) { o.clean_layer_nodes = bool_value(v, p); },
     [](const Options& o) { return shown(o.clean_layer_nodes); }},
    {"smooth_layer_nodes", "frontal-layer nodes may be smoothed (FSmooth)",
     [](Options& o, const py::handle& v, const std::string& p) { o.smooth_layer_nodes = bool_value(v, p); },
     [](const Options& o) { return shown(o.smooth_layer_nodes); }},
    {"language", "of the messages: 'english', 'spanish', 'catalan' or 'french'",
     [](Options& o, const py::handle& v, const std::string& p) { o.language = choice(v, languages, p); },
     [](const Options& o) { return name_of(o.language, languages); }},
    {"mesh_file", "write the mesh file (Output NAME; 'stdout' allowed); '': none",
     [](Options& o, const py::handle& v, const std::string& p) { o.mesh_file = text_value(v, p); },
     [](const Options& o) { return shown(o.mesh_file); }},
    {"draw", "False: NoDraw",
     [](Options& o, const py::handle& v, const std::string& p) { o.draw = bool_value(v, p); },
     [](const Options& o) { return shown(o.draw); }},
    {"orientation", "of PostScript hardcopies: 'portrait' or 'landscape'",
     [](Options& o, const py::handle& v, const std::string& p) { o.orientation = choice(v, orientations, p); },
     [](const Options& o) { return name_of(o.orientation, orientations); }},
    {"plot_base_name", "base name of PostScript hardcopies",
     [](Options& o, const py::handle& v, const std::string& p) { o.plot_base_name = text_value(v, p); },
     [](const Options& o) { return shown(o.plot_base_name); }},
    {"zoom", "three numbers (Zoom X Y H; no effect)",
     [](Options& o, const py::handle& v, const std::string& p) {
         if (py::isinstance<py::str>(v) || !py::isinstance<py::sequence>(v) || py::len(v) != 3)
             type_error(p, "three numbers", v);
         py::sequence z = py::reinterpret_borrow<py::sequence>(v);
         o.zoom = true;
         for (size_t i = 0; i < 3; ++i) o.zoom_values[i] = real_value(z[i], p + "[" + std::to_string(i) + "]");
     },
     [](const Options&) { return std::string("None"); }},
    {"contour_files", "write contour_N.dat in the current folder",
     [](Options& o, const py::handle& v, const std::string& p) { o.contour_files = bool_value(v, p); },
     [](const Options& o) { return shown(o.contour_files); }},
    {"exports", "files to write after the run (.msh, .vtu, .svg), as kirom-batch --export",
     [](Options& o, const py::handle& v, const std::string& p) { o.exports = texts_value(v, p); },
     [](const Options&) { return std::string("[]"); }},
    {"export_sizes", "the .msh and .vtu exports give every node's size, as kirom-batch --export-size",
     [](Options& o, const py::handle& v, const std::string& p) { o.export_sizes = bool_value(v, p); },
     [](const Options& o) { return shown(o.export_sizes); }},
    {"size_scale", "multiplies every vertex and submesh size, as kirom-batch --size-scale",
     [](Options& o, const py::handle& v, const std::string& p) { o.size_scale = real_value(v, p); },
     [](const Options& o) { return shown(o.size_scale); }},
    {"hardcopy", "the PostScript hardcopy, as kirom-batch --postscript",
     [](Options& o, const py::handle& v, const std::string& p) { o.hardcopy = bool_value(v, p); },
     [](const Options& o) { return shown(o.hardcopy); }},
    {"keep_exports", "keep the export texts for Mesh.write",
     [](Options& o, const py::handle& v, const std::string& p) { o.keep_exports = bool_value(v, p); },
     [](const Options& o) { return shown(o.keep_exports); }},
    {"keep_mesh", "False: the Mesh holds only as_asked and the console text",
     [](Options& o, const py::handle& v, const std::string& p) { o.keep_mesh = bool_value(v, p); },
     [](const Options& o) { return shown(o.keep_mesh); }},
    {"keep_statistics", "without keep_mesh, still measure the statistics and valid",
     [](Options& o, const py::handle& v, const std::string& p) { o.keep_statistics = bool_value(v, p); },
     [](const Options& o) { return shown(o.keep_statistics); }},
    {"threads", "threads for work independent of its order (1 to 1024); the same mesh for any count",
     [](Options& o, const py::handle& v, const std::string& p) { o.threads = int_value(v, p); },
     [](const Options& o) { return shown(o.threads); }},
    {"max_elements", "estimated elements beyond which the run stops (message 3)",
     [](Options& o, const py::handle& v, const std::string& p) {
         int64_t n = whole_value(v, p);
         if (n < 1) value_error(p, std::to_string(n) + " is not a positive number");
         o.max_elements = static_cast<uint64_t>(n);
     },
     [](const Options& o) { return shown(o.max_elements); }},
};

}  // namespace

kirom::Options options_of(const py::dict& d) {
    Options o;
    for (auto [key, value] : d) {
        std::string name = text_value(key, "options key");
        std::string place = "options['" + name + "']";
        const Entry* entry = nullptr;
        for (const Entry& e : entries)
            if (name == e.name) entry = &e;
        if (!entry) value_error(place, "no such option (help(kirom.mesh) lists them)");
        entry->set(o, value, place);
    }
    return o;
}

std::string options_help() {
    const Options defaults;
    std::string text;
    for (const Entry& e : entries) text += "  " + std::string(e.name) + " = " + e.shown_default(defaults) + ": " + e.help + "\n";
    return text;
}
