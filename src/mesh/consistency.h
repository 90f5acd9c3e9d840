// The mesh's self-checks, callable after any stage.
#pragma once
#include <string>
#include <vector>

// Self-checks callable after any stage; each returns one line per problem
// found, none when all is well.

// Structure of the live mesh: every live element has four distinct live
// corners that list it, every node lists only live elements that have it
// as a corner, and every mesh edge is used by one or two elements, in
// opposite directions when by two.
std::vector<std::string> mesh_structure_problems();
// The structure, and every element counter-clockwise (positive area).
std::vector<std::string> mesh_consistency_problems();
// Every node with elements has as its degree the number of distinct
// element edges that end at it: true once every loop is meshed. Stitching
// merges the two copies of a shared side's end vertex as it merges the
// nodes inside the row (degrees added, less two), though the copies share
// only one edge there: after it, vertices are left out (skip_vertices).
std::vector<std::string> degree_problems(bool skip_vertices);
// Every domain's loop is closed: the walk along next from its first node
// comes back to it, and prev agrees at every step.
std::vector<std::string> loop_problems();
// Every side of the side list reaches its end node from its start node
// along next, and the twin row of a shared side has as many steps. (A
// placement on a submesh may place another count than the side's own.)
std::vector<std::string> side_count_problems();

// Edge counts of the live mesh.
struct MeshCounts {
    long nodes;     // live nodes used by at least one live element
    long elements;  // live elements
    long edges;     // distinct element edges
    long boundary_edges;  // edges used by one element only
};
MeshCounts mesh_counts();
