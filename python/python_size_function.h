// A size function f(x, y) of Python as the submesh: a background
// triangulation of the domains' bounding box, refined where f varies.
#pragma once
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "kirom/kirom.h"

namespace py = pybind11;

// The bound on the refinement: cells of at most MAX_DEPTH halvings of the
// box, and at most MAX_CELLS cells.
inline constexpr int MAX_DEPTH = 10;
inline constexpr std::size_t MAX_CELLS = 1 << 17;

// f at the points (x[k], y[k]), called once on numpy arrays: one value per
// point, or a single value (a constant function) for all; TypeError when f
// gives neither.
std::vector<double> size_function_at(const py::handle& f, const std::vector<double>& x, const std::vector<double>& y);

// The submesh text (the KIROM submesh file's format) of a quadtree over the
// square round the domains (arcs by their whole circle), each cell split
// until f varies by less than a factor of 1.5 over its corners and centre,
// or the bound is reached; neighbours differ by one level at most, and each
// cell is a fan of triangles from its centre through its corners and the
// midpoints its finer neighbours put on its sides. f takes numpy arrays x
// and y and gives positive finite sizes (ValueError naming a point otherwise).
std::string size_function_submesh(const py::handle& f, const std::vector<kirom::Domain>& domains);
