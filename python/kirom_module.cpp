// The Python module: kirom.mesh on the library, the mesh as numpy arrays.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "kirom/kirom.h"
#include "python_domains.h"
#include "python_options.h"
#include "python_size_function.h"
#include "python_values.h"

namespace py = pybind11;

namespace {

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
    // Without the Statistics option these three were not set, so their keys are left out of the
    // dict instead of showing meaningless numbers.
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
    // Holds data of its own, apart from the arrays: changing points in Python does not alter what
    // write puts out.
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

// Copies the mesh into numpy arrays whose rows keep the library's order. Element corners are
// places in that order, so points[quads[i]] gives the four corners of element i. The numbers used
// in the mesh file are not carried over. An empty mesh gives arrays of shape 0 x 2 and 0 x 4.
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
    // Must stay last, as every line above still reads m.
    p.mesh = std::move(m);
    return p;
}

// A file in the temporary folder holding text, removed with the object.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& text) {
        const char* folder = std::getenv("TMPDIR");
        name_ = std::string(folder && *folder ? folder : "/tmp") + "/kirom-size-XXXXXX.sub";
        int fd = mkstemps(name_.data(), 4);
        if (fd < 0) throw std::runtime_error("cannot make a temporary size field file: " + std::string(std::strerror(errno)));
        bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written) {
            std::remove(name_.c_str());
            throw std::runtime_error("cannot write the temporary size field file " + name_);
        }
    }
    ~TemporaryFile() { std::remove(name_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

std::optional<double> size_of(const py::object& size) {
    if (size.is_none() || PyCallable_Check(size.ptr())) return std::nullopt;
    double h = real_value(size, "size");
    if (!(h > 0) || !std::isfinite(h)) value_error("size", py::cast<std::string>(py::repr(size)) + " is not a positive number");
    return h;
}

PyMesh mesh(const py::object& parameter_file, const py::object& domains, const py::object& contour_files,
            const py::object& submesh, const py::object& options, const py::object& size,
            const py::object& size_scale) {
    kirom::Input input;
    if (!parameter_file.is_none()) input.parameter_file = text_value(parameter_file, "parameter_file");
    const bool size_function = PyCallable_Check(size.ptr());
    if (!domains.is_none()) input.domains = domains_of(domains, size_of(size), size_function ? size : py::none());
    std::optional<TemporaryFile> size_field;
    if (size_function) {
        if (input.domains.empty()) throw py::value_error("size: a size function needs domains=");
        if (!submesh.is_none()) throw py::value_error("size: a size function and submesh= both give the size field");
        size_field.emplace(size_function_submesh(size, input.domains));
        input.submesh_file = size_field->name();
    }
    if (!contour_files.is_none()) {
        if (py::isinstance<py::str>(contour_files) || !py::isinstance<py::sequence>(contour_files))
            type_error("contour_files", "a list of file names", contour_files);
        py::sequence names = contour_files;
        for (size_t i = 0; i < names.size(); ++i)
            input.contour_files.push_back(text_value(names[i], "contour_files[" + std::to_string(i) + "]"));
    }
    if (!submesh.is_none() && !size_field) input.submesh_file = text_value(submesh, "submesh");
    if (input.parameter_file.empty() && input.contour_files.empty() && input.domains.empty())
        throw py::value_error("kirom.mesh: nothing to mesh (give a parameter file, contour_files or domains)");
    kirom::Options o;
    if (!options.is_none()) {
        if (!py::isinstance<py::dict>(options)) type_error("options", "a dict", options);
        o = options_of(options);
    }
    if (!size_scale.is_none()) o.size_scale = real_value(size_scale, "size_scale");
    // The library takes one run at a time; other Python threads go on while
    // this one waits for its turn and meshes.
    kirom::Mesh m;
    {
        py::gil_scoped_release free_interpreter;
        m = kirom::mesh(input, o);
    }
    return wrap(std::move(m));
}

}  // namespace

PYBIND11_MODULE(kirom, m) {
    m.doc() = "Quadrilateral meshes of plane domains.";
    m.attr("__version__") = KIROM_VERSION;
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
        .def("write",
             [](const PyMesh& p, const py::object& name) {
                 std::string file = py::cast<std::string>(py::str(name));
                 py::gil_scoped_release free_interpreter;
                 p.mesh.write(file);
             },
             py::arg("name"), "writes the mesh as kirom-batch --export does (.msh, .vtu, .svg)");

    static const std::string mesh_help =
        "Meshes a parameter file, contour files or domains.\n\n"
        "A domain is a list (or numpy array) of vertices (x, y, size[, code[, radius]]): the code (0 to\n"
        "255) marks the side to the next vertex, a radius makes that side an arc; or a polygon, any\n"
        "object with .exterior.coords and .interiors (codes 1 on the exterior, 2 on the holes), with\n"
        "size= for its vertices. size= also replaces every vertex's size of the other domains;\n"
        "a function size=f(x, y) of numpy arrays becomes the size field. size_scale=F multiplies\n"
        "every size (as the option size_scale).\n"
        "A wrong type raises TypeError, a wrong value ValueError, naming the place; an error of the\n"
        "run raises kirom.Error.\n\noptions (a dict), with their defaults:\n" +
        options_help();
    m.def("mesh", &mesh, py::arg("parameter_file") = py::none(), py::kw_only(), py::arg("domains") = py::none(),
          py::arg("contour_files") = py::none(), py::arg("submesh") = py::none(), py::arg("options") = py::none(),
          py::arg("size") = py::none(), py::arg("size_scale") = py::none(),
          mesh_help.c_str());
}
