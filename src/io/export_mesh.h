// The exports of the finished mesh (.msh, .vtu, .svg).
#pragma once
#include <string>

// Exports of the finished mesh, the format chosen by the file's suffix:
// ".msh" Gmsh MSH 2.2 ASCII, ".vtu" VTK XML unstructured grid, ".svg" a
// picture. Each gives the elements their domains and the edges of the coded
// sides (those the contour dump lists) their codes; coordinates are written
// in their shortest exact form.

// Whether the name ends in a suffix with an export format.
bool export_format_known(const std::string& name);

// Writes the export; error 15 when the file cannot be created, status 1 when
// a write fails.
void write_export(const std::string& name);

// The bytes write_export would write for a file of that name.
std::string export_text(const std::string& name);
