#pragma once
#include <string>
#include <vector>

#include "case_run.h"

// The four fuzz targets and how each turns its input bytes into a case:
// - "parameters": the bytes are the parameter file; the contour and
//   submesh files are a small L-shaped plate and its submesh;
// - "contour": the bytes are the contour file, meshed with NoDraw,
//   Statistics and an Output line;
// - "submesh": the bytes are the submesh file for the L-shaped plate;
// - "msh", "vtu": the bytes are a size-field file of that kind for the
//   L-shaped plate, its view or array "size" read;
// - "pipeline": the bytes hold all three files, in that order, separated
//   by lines "%%".
// An unknown target gives an empty case.
CaseFiles case_for_target(const std::string& target, const std::string& bytes);

// The names of the targets, in the order above.
const std::vector<std::string>& fuzz_targets();
