// Python values as the library's types, each refusal naming its place
// ("options['threads']", "domains[1][3]"): TypeError for a wrong type or
// shape, ValueError for a wrong value.
#pragma once
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace py = pybind11;

[[noreturn]] void type_error(const std::string& place, const std::string& expected, const py::handle& got);
[[noreturn]] void value_error(const std::string& place, const std::string& what);

bool bool_value(const py::handle& v, const std::string& place);
// A Python or numpy integer.
int64_t whole_value(const py::handle& v, const std::string& place);
int int_value(const py::handle& v, const std::string& place);
double real_value(const py::handle& v, const std::string& place);
// A str or an os.PathLike.
std::string text_value(const py::handle& v, const std::string& place);
