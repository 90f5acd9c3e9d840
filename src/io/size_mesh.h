// A size field read from a solver's mesh file (.msh, .vtu): nodes with a
// size each, and triangles, before they become the submesh.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SizeMesh {
    std::vector<double> x, y, size;  // per node, in the file's units
    std::vector<bool> has_size;      // the field gave the node a value
    std::vector<int64_t> tag;        // the node's number in the file, for messages
    std::vector<std::array<uint32_t, 3>> triangles;
};

// Adds a cell of 3 or 4 corners (node places): a quadrilateral is split
// into two triangles along its shorter diagonal.
void add_surface_cell(SizeMesh& m, const uint32_t* corners, int count);

// The whole file as text; message 8 when it cannot be read.
std::string read_whole_file(const std::string& name);

// Message 9 with `  in "NAME": WHAT`.
[[noreturn]] void size_file_fault(const std::string& name, const std::string& what);

// Checks every node a triangle uses for a positive finite size (message 9
// naming the node otherwise), drops the nodes no triangle uses and turns
// every triangle counter-clockwise; message 9 when no triangle is left.
void finish_size_mesh(SizeMesh& m, const std::string& name);

SizeMesh read_msh_size_field(const std::string& name, const std::string& field);
SizeMesh read_vtu_size_field(const std::string& name, const std::string& field);
