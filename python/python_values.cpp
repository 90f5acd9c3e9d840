#include "python_values.h"

#include <limits>

namespace {

bool is_numpy(const py::handle& v, const char* type) {
    py::object numpy = py::module_::import("numpy");
    return py::isinstance(v, numpy.attr(type));
}

bool is_number(const py::handle& v) {
    return !py::isinstance<py::bool_>(v) &&
           (py::isinstance<py::int_>(v) || py::isinstance<py::float_>(v) || is_numpy(v, "integer") ||
            is_numpy(v, "floating"));
}

}  // namespace

void type_error(const std::string& place, const std::string& expected, const py::handle& got) {
    throw py::type_error(place + ": expected " + expected + ", got " + py::cast<std::string>(py::repr(got)));
}

void value_error(const std::string& place, const std::string& what) { throw py::value_error(place + ": " + what); }

bool bool_value(const py::handle& v, const std::string& place) {
    if (!py::isinstance<py::bool_>(v) && !is_numpy(v, "bool_")) type_error(place, "True or False", v);
    return py::cast<bool>(v);
}

int64_t whole_value(const py::handle& v, const std::string& place) {
    if (py::isinstance<py::bool_>(v) || !(py::isinstance<py::int_>(v) || is_numpy(v, "integer")))
        type_error(place, "a whole number", v);
    // Beyond 64 bits no option takes it.
    py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(v.ptr()));
    int overflow = 0;
    long long n = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
    if (overflow) value_error(place, py::cast<std::string>(py::repr(v)) + " is out of range");
    return n;
}

int int_value(const py::handle& v, const std::string& place) {
    int64_t n = whole_value(v, place);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        value_error(place, std::to_string(n) + " is out of range");
    return static_cast<int>(n);
}

double real_value(const py::handle& v, const std::string& place) {
    if (!is_number(v)) type_error(place, "a number", v);
    return py::cast<double>(v);
}

std::string text_value(const py::handle& v, const std::string& place) {
    py::object os = py::module_::import("os");
    if (py::isinstance<py::str>(v)) return py::cast<std::string>(v);
    if (py::isinstance(v, os.attr("PathLike"))) return py::cast<std::string>(os.attr("fspath")(v));
    type_error(place, "a str or a path", v);
}
