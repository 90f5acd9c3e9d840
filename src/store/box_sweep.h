// Pairs of boxes that overlap, by a sweep.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

// Calls pair(i, j), i < j, on every pair of the boxes [xlo, xhi] x [ylo,
// yhi] that overlap (touching counts), sweeping along x or y, whichever has
// fewer overlapping pairs of intervals, until pair returns true; returns
// whether it did.
bool sweep_boxes(std::vector<double> xlo, std::vector<double> xhi, std::vector<double> ylo, std::vector<double> yhi,
                 const std::function<bool(std::size_t, std::size_t)>& pair);
