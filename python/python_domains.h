// The domains of kirom.mesh: lists of vertices, numpy arrays and polygons.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

#include "kirom/kirom.h"

namespace py = pybind11;

// domains: a non-empty sequence, each item either a sequence of vertices
// (x, y, size[, code[, radius]]) (a list, or a numpy array of shape (n, 3),
// (n, 4) or (n, 5)), or a polygon: any object with .exterior.coords and
// .interiors, whose sides get code 1 on the exterior and 2 on the interiors
// (holes), and the size given (a size function: its values at the
// vertices). A size number replaces every vertex's size.
std::vector<kirom::Domain> domains_of(const py::handle& domains, std::optional<double> size,
                                      const py::handle& size_function = py::none());
