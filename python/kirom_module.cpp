// The Python module: kirom.mesh on the library, the mesh as numpy arrays.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <map>
#include <string>

#include "kirom/kirom.h"

namespace py = pybind11;

namespace {

template <typename E>
E choice(const py::handle& value, const std::map<std::string, E>& names, const char* key) {
    auto found = names.find(py::cast<std::string>(value));
    if (found == names.end()) throw py::value_error(std::string("unknown value for option ") + key);
    return found->second;
}

void set_option(kirom::Options& o, const std::string& key, const py::handle& v) {
    using namespace kirom;
    if (key == "symmetry") o.symmetry = py::cast<bool>(v);
    else if (key == "numbering")
        o.numbering = choice<Numbering>(v, {{"standard", Numbering::Standard}, {"frontal", Numbering::Frontal}, {"skyline", Numbering::Skyline}}, "numbering");
    else if (key == "smoothing")
        o.smoothing = choice<Smoothing>(v, {{"standard", Smoothing::Standard}, {"modified", Smoothing::Modified}, {"none", Smoothing::None}}, "smoothing");
    else if (key == "constrained_smoothing") o.constrained_smoothing = py::cast<bool>(v);
    else if (key == "constraint_factor") o.constraint_factor = py::cast<double>(v);
    else if (key == "statistics") o.statistics = py::cast<bool>(v);
    else if (key == "shared_sides")
        o.shared_sides = choice<SharedSides>(v, {{"stitch", SharedSides::Stitch}, {"stitch_quietly", SharedSides::StitchQuietly}, {"keep", SharedSides::Keep}}, "shared_sides");
    else if (key == "frontal_layers") o.frontal_layers = py::cast<int>(v);
    else if (key == "clean_layer_nodes") o.clean_layer_nodes = py::cast<bool>(v);
    else if (key == "smooth_layer_nodes") o.smooth_layer_nodes = py::cast<bool>(v);
    else if (key == "language")
        o.language = choice<Language>(v, {{"english", Language::English}, {"spanish", Language::Spanish}, {"catalan", Language::Catalan}, {"french", Language::French}}, "language");
    else if (key == "mesh_file") o.mesh_file = py::cast<std::string>(v);
    else if (key == "draw") o.draw = py::cast<bool>(v);
    else if (key == "orientation")
        o.orientation = choice<Orientation>(v, {{"portrait", Orientation::Portrait}, {"landscape", Orientation::Landscape}}, "orientation");
    else if (key == "plot_base_name") o.plot_base_name = py::cast<std::string>(v);
    else if (key == "zoom") {
        auto z = py::cast<std::vector<double>>(v);
        if (z.size() != 3) throw py::value_error("zoom takes three numbers");
        o.zoom = true;
        for (int i = 0; i < 3; ++i) o.zoom_values[i] = z[static_cast<size_t>(i)];
    } else if (key == "contour_files") o.contour_files = py::cast<bool>(v);
    else if (key == "exports") o.exports = py::cast<std::vector<std::string>>(v);
    else if (key == "hardcopy") o.hardcopy = py::cast<bool>(v);
    else if (key == "keep_exports") o.keep_exports = py::cast<bool>(v);
    else if (key == "keep_mesh") o.keep_mesh = py::cast<bool>(v);
    else if (key == "threads") o.threads = py::cast<int>(v);
    else if (key == "code_names") o.code_names = py::cast<std::map<int, std::string>>(v);
    else if (key == "domain_names") o.domain_names = py::cast<std::map<int, std::string>>(v);
    else throw py::value_error("unknown option " + key);
}

kirom::Options options_of(const py::dict& d) {
    kirom::Options o;
    for (auto [key, value] : d) set_option(o, py::cast<std::string>(key), value);
    return o;
}

// (x, y, size, code) for a straight side to the next vertex,
// (x, y, size, code, radius) for an arc.
kirom::Vertex vertex_of(const py::handle& item) {
    auto t = py::cast<py::sequence>(item);
    if (t.size() != 4 && t.size() != 5)
        throw py::value_error("a vertex is (x, y, size, code) or (x, y, size, code, radius)");
    kirom::Vertex v;
    v.x = py::cast<double>(t[0]);
    v.y = py::cast<double>(t[1]);
    v.size = py::cast<double>(t[2]);
    v.code = py::cast<int>(t[3]);
    if (t.size() == 5) {
        v.side = kirom::SideKind::Arc;
        v.radius = py::cast<double>(t[4]);
    }
    return v;
}

std::vector<kirom::Domain> domains_of(const py::sequence& domains) {
    std::vector<kirom::Domain> out;
    for (const py::handle& d : domains) {
        kirom::Domain domain;
        for (const py::handle& v : py::cast<py::sequence>(d)) domain.vertices.push_back(vertex_of(v));
        out.push_back(std::move(domain));
    }
    return out;
}

py::dict summary_of(const kirom::Summary& s) {
    py::dict d;
    d["mean"] = s.mean;
    d["deviation"] = s.deviation;
    d["max"] = s.max;
    d["min"] = s.min;
    d["count"] = s.count;
    return d;
}

py::dict statistics_of(const kirom::Statistics& s) {
    py::dict d;
    d["invalid_elements"] = s.invalid_elements;
    d["worst_distortion"] = s.worst_distortion;
    if (s.measured) {
        d["distortion"] = summary_of(s.distortion);
        d["angles"] = summary_of(s.angles);
        d["size_log_ratios"] = summary_of(s.size_log_ratios);
    }
    return d;
}

// The mesh as Python sees it: arrays made once, the library's record kept
// for write.
struct PyMesh {
    kirom::Mesh mesh;
    py::array_t<double> points;
    py::array_t<int64_t> quads;
    py::array_t<uint32_t> domain;
    py::dict boundary;
};

py::object boundary_of(const kirom::Boundary& b) {
    py::array_t<int64_t> nodes(static_cast<py::ssize_t>(b.nodes.size()));
    auto n = nodes.mutable_unchecked<1>();
    for (size_t i = 0; i < b.nodes.size(); ++i) n(static_cast<py::ssize_t>(i)) = b.nodes[i];
    py::array_t<int64_t> edges({static_cast<py::ssize_t>(b.edges.size()), py::ssize_t{2}});
    auto e = edges.mutable_unchecked<2>();
    for (size_t i = 0; i < b.edges.size(); ++i) {
        e(static_cast<py::ssize_t>(i), 0) = b.edges[i].first;
        e(static_cast<py::ssize_t>(i), 1) = b.edges[i].second;
    }
    py::array_t<bool> interface(static_cast<py::ssize_t>(b.interface.size()));
    auto f = interface.mutable_unchecked<1>();
    for (size_t i = 0; i < b.interface.size(); ++i) f(static_cast<py::ssize_t>(i)) = b.interface[i];
    py::object types = py::module_::import("types");
    return types.attr("SimpleNamespace")(py::arg("nodes") = nodes, py::arg("edges") = edges,
                                         py::arg("interface") = interface);
}

PyMesh wrap(kirom::Mesh m) {
    PyMesh p;
    auto n = static_cast<py::ssize_t>(m.nodes.size());
    auto k = static_cast<py::ssize_t>(m.elements.size());
    p.points = py::array_t<double>({n, py::ssize_t{2}});
    auto pts = p.points.mutable_unchecked<2>();
    for (py::ssize_t i = 0; i < n; ++i) {
        pts(i, 0) = m.nodes[static_cast<size_t>(i)].x;
        pts(i, 1) = m.nodes[static_cast<size_t>(i)].y;
    }
    p.quads = py::array_t<int64_t>({k, py::ssize_t{4}});
    p.domain = py::array_t<uint32_t>(k);
    auto q = p.quads.mutable_unchecked<2>();
    auto d = p.domain.mutable_unchecked<1>();
    for (py::ssize_t i = 0; i < k; ++i) {
        const kirom::Element& e = m.elements[static_cast<size_t>(i)];
        for (py::ssize_t c = 0; c < 4; ++c) q(i, c) = e.nodes[c];
        d(i) = e.domain;
    }
    for (const auto& [code, b] : m.boundary) p.boundary[py::int_(code)] = boundary_of(b);
    p.mesh = std::move(m);
    return p;
}

PyMesh mesh(const py::object& parameter_file, const py::object& domains, const py::object& contour_files,
            const py::object& submesh, const py::object& options) {
    kirom::Input input;
    if (!parameter_file.is_none()) input.parameter_file = py::cast<std::string>(py::str(parameter_file));
    if (!domains.is_none()) input.domains = domains_of(py::cast<py::sequence>(domains));
    if (!contour_files.is_none()) input.contour_files = py::cast<std::vector<std::string>>(contour_files);
    if (!submesh.is_none()) input.submesh_file = py::cast<std::string>(py::str(submesh));
    kirom::Options o = options.is_none() ? kirom::Options{} : options_of(py::cast<py::dict>(options));
    // The GIL stays held: the library takes one run at a time.
    return wrap(kirom::mesh(input, o));
}

}  // namespace

PYBIND11_MODULE(kirom, m) {
    m.doc() = "Quadrilateral meshes of plane domains.";
    py::exception<kirom::Error>(m, "Error");
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const kirom::Error& e) {
            py::object type = py::module_::import("kirom").attr("Error");
            py::object instance = type(e.what());
            instance.attr("number") = e.number();
            instance.attr("text") = e.text();
            instance.attr("context") = e.context();
            instance.attr("console") = e.console();
            PyErr_SetObject(type.ptr(), instance.ptr());
        }
    });

    py::class_<PyMesh>(m, "Mesh")
        .def_readonly("points", &PyMesh::points, "N x 2 node coordinates")
        .def_readonly("quads", &PyMesh::quads, "M x 4 node places (0-based), counter-clockwise")
        .def_readonly("domain", &PyMesh::domain, "each element's domain, from 1")
        .def_readonly("boundary", &PyMesh::boundary, "by code: nodes, edges (node places) and interface (per edge: on a shared side)")
        .def_property_readonly("code_names", [](const PyMesh& p) { return p.mesh.code_names; },
                               "the names of the Name lines, by code")
        .def_property_readonly("domain_names", [](const PyMesh& p) { return p.mesh.domain_names; },
                               "the names of the Material lines, by domain from 1")
        .def_property_readonly("valid", [](const PyMesh& p) { return p.mesh.valid; })
        .def_property_readonly("as_asked", [](const PyMesh& p) { return p.mesh.as_asked; })
        .def_property_readonly("statistics", [](const PyMesh& p) { return statistics_of(p.mesh.statistics); })
        .def_property_readonly("console", [](const PyMesh& p) { return p.mesh.console; })
        .def_property_readonly("standard_output", [](const PyMesh& p) { return p.mesh.standard_output; })
        .def("write", [](const PyMesh& p, const py::object& name) { p.mesh.write(py::cast<std::string>(py::str(name))); },
             py::arg("name"), "writes the mesh as kirom-batch --export does (.msh, .vtu, .svg)");

    m.def("mesh", &mesh, py::arg("parameter_file") = py::none(), py::kw_only(), py::arg("domains") = py::none(),
          py::arg("contour_files") = py::none(), py::arg("submesh") = py::none(), py::arg("options") = py::none(),
          "Meshes a parameter file, contour files or domains given as lists of vertices\n"
          "(x, y, size, code) or (x, y, size, code, radius) for an arc to the next vertex.");
}
