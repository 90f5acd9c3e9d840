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

// A dict of numbers to names (code_names, domain_names).
std::map<int, std::string> names_value(const py::handle& v, const std::string& place) {
    if (!py::isinstance<py::dict>(v)) type_error(place, "a dict of numbers to names", v);
    std::map<int, std::string> names;
    for (auto [number, name] : py::reinterpret_borrow<py::dict>(v)) {
        std::string at = place + "[" + py::cast<std::string>(py::repr(number)) + "]";
        names[int_value(number, at)] = text_value(name, at);
    }
    return names;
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

// An entry for the field Member, read by read(value, place).
template <auto Member, auto read>
Entry field(const char* name, const char* help) {
    return {name, help, [](Options& o, const py::handle& v, const std::string& p) { o.*Member = read(v, p); },
            [](const Options& o) { return shown(o.*Member); }};
}

template <auto Member, const auto& names>
Entry named(const char* name, const char* help) {
    return {name, help, [](Options& o, const py::handle& v, const std::string& p) { o.*Member = choice(v, names, p); },
            [](const Options& o) { return name_of(o.*Member, names); }};
}

int64_t positive_whole(const py::handle& v, const std::string& p) {
    int64_t n = whole_value(v, p);
    if (n < 1) value_error(p, std::to_string(n) + " is not a positive number");
    return n;
}

void set_zoom(Options& o, const py::handle& v, const std::string& p) {
    if (py::isinstance<py::str>(v) || !py::isinstance<py::sequence>(v) || py::len(v) != 3) type_error(p, "three numbers", v);
    py::sequence z = py::reinterpret_borrow<py::sequence>(v);
    o.zoom = true;
    for (size_t i = 0; i < 3; ++i) o.zoom_values[i] = real_value(z[i], p + "[" + std::to_string(i) + "]");
}

// Every field of kirom::Options.
const Entry entries[] = {
    field<&Options::symmetry, bool_value>("symmetry", "False: do not mirror symmetric halves (NoSimmetry)"),
    named<&Options::numbering, numberings>("numbering", "element numbering: 'standard', 'frontal' (Renum) or 'skyline' (Skyline)"),
    named<&Options::smoothing, smoothings>("smoothing", "'standard', 'modified' (SmoothMod) or 'none' (NoSmooth)"),
    field<&Options::constrained_smoothing, bool_value>("constrained_smoothing", "constrained smoothing of frontal-layer nodes (CSmooth), with constraint_factor"),
    field<&Options::constraint_factor, real_value>("constraint_factor", "the factor of CSmooth"),
    field<&Options::statistics, bool_value>("statistics", "distortion, angle and size statistics (Statistics)"),
    named<&Options::shared_sides, shared_sides>("shared_sides", "'stitch', 'stitch_quietly' (QuietContours) or 'keep' (FixContours)"),
    field<&Options::frontal_layers, int_value>("frontal_layers", "layers of elements along every boundary (Frontal lines); more than 32: message 22"),
    field<&Options::clean_layer_nodes, bool_value>("clean_layer_nodes", "frontal-layer nodes may be cleaned up (FCosmetics)"),
    field<&Options::smooth_layer_nodes, bool_value>("smooth_layer_nodes", "frontal-layer nodes may be smoothed (FSmooth)"),
    named<&Options::language, languages>("language", "of the messages: 'english', 'spanish', 'catalan' or 'french'"),
    field<&Options::mesh_file, text_value>("mesh_file", "write the mesh file (Output NAME; 'stdout' allowed); '': none"),
    field<&Options::draw, bool_value>("draw", "False: NoDraw"),
    named<&Options::orientation, orientations>("orientation", "of PostScript hardcopies: 'portrait' or 'landscape'"),
    field<&Options::plot_base_name, text_value>("plot_base_name", "base name of PostScript hardcopies"),
    {"zoom", "three numbers (Zoom X Y H; no effect)", set_zoom, [](const Options&) { return std::string("None"); }},
    field<&Options::contour_files, bool_value>("contour_files", "write contour_N.dat in the current folder"),
    {"exports", "files to write after the run (.msh, .vtu, .svg), as kirom-batch --export",
     [](Options& o, const py::handle& v, const std::string& p) { o.exports = texts_value(v, p); },
     [](const Options&) { return std::string("[]"); }},
    field<&Options::export_sizes, bool_value>("export_sizes", "the .msh and .vtu exports give every node's size, as kirom-batch --export-size"),
    field<&Options::size_scale, real_value>("size_scale", "multiplies every vertex and submesh size, as kirom-batch --size-scale"),
    field<&Options::hardcopy, bool_value>("hardcopy", "the PostScript hardcopy, as kirom-batch --postscript"),
    field<&Options::keep_exports, bool_value>("keep_exports", "keep the export texts for Mesh.write"),
    field<&Options::keep_mesh, bool_value>("keep_mesh", "False: the Mesh holds only as_asked, the counts, the file and the console text"),
    field<&Options::keep_statistics, bool_value>("keep_statistics", "without keep_mesh, still measure the statistics and valid"),
    field<&Options::threads, int_value>("threads", "threads for work independent of its order (1 to 1024); the same mesh for any count"),
    field<&Options::max_elements, positive_whole>("max_elements", "estimated elements beyond which the run stops (message 3)"),
    {"code_names", "names of codes, {code: name} (Name lines)",
     [](Options& o, const py::handle& v, const std::string& p) { o.code_names = names_value(v, p); },
     [](const Options&) { return std::string("{}"); }},
    {"domain_names", "names of domains, {domain from 1: name} (Material lines)",
     [](Options& o, const py::handle& v, const std::string& p) { o.domain_names = names_value(v, p); },
     [](const Options&) { return std::string("{}"); }},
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
