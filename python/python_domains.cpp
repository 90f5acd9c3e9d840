#include "python_domains.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "python_size_function.h"
#include "python_values.h"

namespace {

constexpr int EXTERIOR_CODE = 1;
constexpr int INTERIOR_CODE = 2;
const char* const VERTEX = "(x, y, size[, code[, radius]])";

bool is_sequence(const py::handle& v) { return py::isinstance<py::sequence>(v) && !py::isinstance<py::str>(v); }

// A numpy array is a sequence of rows here, as a list of tuples is.
py::sequence items_of(const py::handle& v) {
    py::object numpy = py::module_::import("numpy");
    if (py::isinstance(v, numpy.attr("ndarray"))) return py::reinterpret_steal<py::sequence>(v.attr("tolist")().release());
    return py::reinterpret_borrow<py::sequence>(v);
}

kirom::Vertex vertex_of(const py::handle& item, const std::string& place) {
    if (!is_sequence(item) && !py::isinstance(item, py::module_::import("numpy").attr("ndarray")))
        type_error(place, VERTEX, item);
    py::sequence t = items_of(item);
    if (t.size() < 3 || t.size() > 5) type_error(place, VERTEX, item);
    for (size_t i = 0; i < t.size(); ++i)
        if (py::isinstance<py::bool_>(t[i]) || is_sequence(t[i]) || py::isinstance<py::str>(t[i])) type_error(place, VERTEX, item);
    kirom::Vertex v;
    v.x = real_value(t[0], place + " x");
    v.y = real_value(t[1], place + " y");
    v.size = real_value(t[2], place + " size");
    if (t.size() >= 4) {
        double code = real_value(t[3], place + " code");
        if (!(code == std::floor(code)) || code < 0 || code > 255)
            value_error(place, "code " + py::cast<std::string>(py::repr(t[3])) + " is not a whole number from 0 to 255");
        v.code = static_cast<int>(code);
    }
    if (t.size() == 5) {
        v.side = kirom::SideKind::Arc;
        v.radius = real_value(t[4], place + " radius");
    }
    return v;
}

kirom::Domain vertex_list(const py::handle& d, const std::string& place) {
    if (!is_sequence(d) && !py::isinstance(d, py::module_::import("numpy").attr("ndarray")))
        type_error(place, "a list of vertices " + std::string(VERTEX) + " or a polygon", d);
    kirom::Domain domain;
    py::sequence vertices = items_of(d);
    for (size_t i = 0; i < vertices.size(); ++i)
        domain.vertices.push_back(vertex_of(vertices[i], place + "[" + std::to_string(i) + "]"));
    return domain;
}

// A polygon ring's coordinates as straight sides of one code; a closing
// point equal to the first is dropped. Rings run as the caller drew them:
// the mesher turns a clockwise outer loop round and takes a loop inside
// another as a hole when it is clockwise, so holes are turned clockwise here.
kirom::Domain ring(const py::handle& coords, int code, double size, bool hole, const std::string& place) {
    kirom::Domain loop;
    py::sequence points = items_of(py::module_::import("builtins").attr("list")(coords));
    for (size_t i = 0; i < points.size(); ++i) {
        std::string at = place + "[" + std::to_string(i) + "]";
        if (!is_sequence(points[i]) || py::len(points[i]) < 2) type_error(at, "a point (x, y)", points[i]);
        py::sequence p = items_of(points[i]);
        loop.vertices.push_back({real_value(p[0], at + " x"), real_value(p[1], at + " y"), size, code,
                                 kirom::SideKind::Line, 0});
    }
    auto& v = loop.vertices;
    if (v.size() > 1 && v.front().x == v.back().x && v.front().y == v.back().y) v.pop_back();
    double twice_area = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const kirom::Vertex& a = v[i];
        const kirom::Vertex& b = v[(i + 1) % v.size()];
        twice_area += a.x * b.y - b.x * a.y;
    }
    if (hole && twice_area > 0) std::reverse(v.begin(), v.end());
    return loop;
}

// The sizes of a size function at a loop's vertices.
void take_sizes(kirom::Domain& loop, const py::handle& f, const std::string& place) {
    std::vector<double> x, y;
    for (const kirom::Vertex& v : loop.vertices) {
        x.push_back(v.x);
        y.push_back(v.y);
    }
    const std::vector<double> sizes = size_function_at(f, x, y);
    for (std::size_t i = 0; i < loop.vertices.size(); ++i) {
        double s = sizes[i];
        if (!(s > 0) || !std::isfinite(s))
            value_error(place + "[" + std::to_string(i) + "]", "the size function gives " + py::cast<std::string>(py::repr(py::float_(s))));
        loop.vertices[i].size = s;
    }
}

void add_polygon(std::vector<kirom::Domain>& out, const py::handle& polygon, std::optional<double> given,
                 const py::handle& f, const std::string& place) {
    if (!given && f.is_none()) value_error(place, "a polygon takes its element size from size=");
    const double size = given ? *given : 1;
    out.push_back(ring(polygon.attr("exterior").attr("coords"), EXTERIOR_CODE, size, false, place + ".exterior"));
    if (!f.is_none()) take_sizes(out.back(), f, place + ".exterior.coords");
    size_t k = 0;
    for (const py::handle& interior : polygon.attr("interiors")) {
        std::string at = place + ".interiors[" + std::to_string(k++) + "]";
        out.push_back(ring(interior.attr("coords"), INTERIOR_CODE, size, true, at));
        if (!f.is_none()) take_sizes(out.back(), f, at + ".coords");
    }
}

}  // namespace

std::vector<kirom::Domain> domains_of(const py::handle& domains, std::optional<double> size,
                                      const py::handle& size_function) {
    if (!is_sequence(domains)) type_error("domains", "a list of domains", domains);
    py::sequence list = py::reinterpret_borrow<py::sequence>(domains);
    if (list.size() == 0) value_error("domains", "no domain to mesh");
    std::vector<kirom::Domain> out;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string place = "domains[" + std::to_string(i) + "]";
        if (py::hasattr(list[i], "exterior") && py::hasattr(list[i], "interiors")) {
            add_polygon(out, list[i], size, size_function, place);
            continue;
        }
        out.push_back(vertex_list(list[i], place));
        if (size)
            for (kirom::Vertex& v : out.back().vertices) v.size = *size;
    }
    return out;
}
