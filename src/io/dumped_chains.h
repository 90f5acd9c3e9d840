// The chains the contour dump wrote, kept for the exports.
#pragma once
#include <vector>

struct Node;

// The chains the contour dump wrote, per code (index code - 1), each the
// nodes of its lines in file order. Consecutive nodes of a chain are the
// edges of the coded sides that the exports carry.
using NodeChain = std::vector<const Node*>;
extern std::vector<std::vector<NodeChain>> dumped_chains;

void reset_dumped_chains();
