#pragma once
#include <array>
#include <string>
#include <vector>

#include "store/records.h"
#include "test_support.h"

// A submesh node (x, y, size) and a triangle (three 1-based node numbers).
using SubmeshNode = std::array<double, 3>;
using SubmeshCorners = std::array<int, 3>;

// The text of a submesh file with nodes and triangles numbered in order.
std::string submesh_text(const std::vector<SubmeshNode>& nodes,
                         const std::vector<SubmeshCorners>& triangles);

// Writes the submesh to dir and loads it, with the operations and meshers a
// run takes with it.
void load_test_submesh(const ScratchDir& dir, const std::vector<SubmeshNode>& nodes,
                       const std::vector<SubmeshCorners>& triangles);

// Loads a grid of k x k unit squares from the origin, each cut by its
// diagonal from the lower left corner, with size(x, y) at every node.
void load_grid(const ScratchDir& dir, double (*size)(double x, double y), int k);

// A closed loop of new contour nodes (x, y, size) linked in the given order.
std::vector<Node*> make_loop(const std::vector<SubmeshNode>& points);

// The nodes strictly between a and b along next links.
std::vector<Node*> nodes_between(const Node& a, const Node& b);
