#pragma once
#include <string>
#include <vector>

#include "case_run.h"

// What a case run must satisfy, whatever its input:
// - status 0, 1 or 3;
// - on status 1, a catalogue error line ("\n\n Error: %5ld Message: TEXT\n"
//   with the code's text in one of the four languages) as the last report;
// - no mesh repair line with more failing corners left than found;
// - a mesh file without elements under ".. Mesh valid ..." is followed by
//   "  no element was made";
// - no "nan" or "inf" in the mesh file or a dump file, whatever the status;
// - on status 0, ".. Mesh valid for the finite element method."; elements
//   that are not degenerate at full precision (every corner turning counter-
//   clockwise, at a sine above 1e-4 unless both its sides lie on the mesh
//   boundary; no side off the boundary 1e-4 of the longest or less); with a
//   mesh file, a consistent mesh (counts line agreeing with the node and
//   element lines, node numbers 1..N once each, element numbers 1..M once
//   each, finite coordinates, corners among the nodes, no repeated corner,
//   every node a corner of some element), whose .msh and .vtu exports read
//   back as size fields of its nodes and two triangles per element;
//   and dump files whose lines name nodes on the mesh boundary (on an edge
//   of one element only), at their mesh coordinates (unless check_dumps is
//   false).
// Returns the violations found, empty when there are none.
std::vector<std::string> case_problems(const CaseOutcome& outcome, bool check_dumps = true);
