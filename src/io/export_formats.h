// The export formats of the finished mesh, by suffix.
#pragma once
#include <span>
#include <string>
#include <string_view>

class OutputFile;

struct ExportFormat {
    const char* suffix;  // ".msh"
    void (*write)(OutputFile& f);
};

// Every format, in the order the texts list them: ".msh" Gmsh MSH 2.2 ASCII,
// ".vtu" VTK XML unstructured grid, ".svg" a picture.
std::span<const ExportFormat> export_formats();

// The format of a name that ends in its suffix (and is longer), or null.
const ExportFormat* export_format_of(std::string_view name);

// The suffixes as words: ".msh, .vtu or .svg".
std::string export_suffix_list();
