// The submesh-file reader.
#pragma once
#include <string>

// Reads the triangle submesh file, builds the triangle adjacency, locates
// every node of the node pool in it and takes its size there, and switches
// the subdivision operations (current and of every domain) and the meshers
// to the submesh variants. Messages: 8 (cannot open), 9 (short or malformed
// file; or a submesh that folds over itself, with the line `  in "NAME"`),
// 1 (allocation), 13 (location), 20 (bad orientation or a node outside,
// after their console lines).
void load_submesh(const std::string& name);
