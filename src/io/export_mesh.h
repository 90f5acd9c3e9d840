// The exports of the finished mesh (.msh, .vtu, .svg).
#pragma once
#include <string>

// Exports of the finished mesh, the format chosen by the file's suffix
// (export_formats.h). Each gives the elements their domains and the edges
// of the coded sides (those the contour dump lists) their codes;
// coordinates are written in their shortest exact form.

// Writes the export; error 15 when the file cannot be created, status 1 when
// a write fails.
void write_export(const std::string& name);

// The bytes write_export would write for a file of that name.
std::string export_text(const std::string& name);
