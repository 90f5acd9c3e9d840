// The mesh file read back and checked on its own, without the program's verdict.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

struct MeshFile {
    std::map<int, std::pair<double, double>> nodes;
    std::map<int, std::string> node_text;  // "x y" as written
    std::vector<std::array<int, 4>> elements;
    int declared_nodes = -1;
    int declared_elements = -1;
};

// The nodes and elements of a mesh file's text; an unreadable line is a
// test failure.
MeshFile parse_mesh(const std::string& text);

// Checks, as test failures, that the mesh is conforming and counter-
// clockwise: the counts line agrees, nodes are numbered 1..N at distinct
// written positions, every element turns counter-clockwise, every node is in
// an element, every edge is used at most once in each direction, and Euler's
// relation holds for a mesh with `holes` holes. Returns the sum of the
// elements' areas.
double expect_conforming_mesh(const MeshFile& m, int holes);
