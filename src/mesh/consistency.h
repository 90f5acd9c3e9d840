#pragma once
#include <string>
#include <vector>

// Structural self-check of the finished mesh, callable after any stage:
// every live element has four distinct live corners that list it, runs
// counter-clockwise (positive area), every node lists only live elements
// that have it as a corner, and every mesh edge is used by one or two
// elements, in opposite directions when by two. Returns one line per
// problem found; empty when the mesh is consistent.
std::vector<std::string> mesh_consistency_problems();

// Edge counts of the live mesh.
struct MeshCounts {
    long nodes;     // live nodes used by at least one live element
    long elements;  // live elements
    long edges;     // distinct element edges
    long boundary_edges;  // edges used by one element only
};
MeshCounts mesh_counts();
