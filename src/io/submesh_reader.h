// The submesh-file reader.
#pragma once
#include <string>

// Reads the triangle submesh file, builds the triangle adjacency, locates
// every node of the node pool in it and takes its size there, and marks the
// submesh loaded; the run then puts the submesh's operations and meshers into
// the domains and stage slots. Messages: 8 (cannot open), 9 (short or
// malformed file; or a submesh that folds over itself, with the line
// `  in "NAME"`), 1 (allocation), 13 (location), 20 (bad orientation or a
// node outside, after their console lines).
//
// A name ending in .msh (MSH 2.2 or 4.1 ASCII) or .vtu (VTK XML
// unstructured grid) is read as a solver's mesh with a size per node: its
// triangles and quadrilaterals (each split along its shorter diagonal), and
// the field's values (an empty field: the first $NodeData view, or the
// point-data array "size" or the only one); message 9 with `  in "NAME": ...`
// for what such a file lacks or holds wrong.
void load_submesh(const std::string& name, const std::string& field = "");
