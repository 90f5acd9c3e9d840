#pragma once
#include <string>
#include <vector>

#include "contour_text.h"

// Checks the dump files of a finished run against its mesh file and the
// input geometry (straight sides only). Every row must name a node of the
// mesh file, at its coordinates, on the boundary of the mesh and on a side
// of the geometry that no other domain shares (every side counts as its
// own with unshared sides). Rows come in chains: consecutive boundary nodes,
// each chain at least two rows long, whose last row is the node after it.
// A chain member is a node inside a side of the file's code, or a vertex
// that some domain gives that code. Every boundary node inside a side of a
// code is a member in that code's file. Returns one line per fault.
std::vector<std::string> dump_row_faults(const std::vector<DomainSpec>& domains, bool sides_unshared,
                                         const std::string& mesh_text,
                                         const std::vector<std::string>& dump_texts);
