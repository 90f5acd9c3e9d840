// The parameter file's name and the opening of the files it names.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

// Name of the parameter file ("TestMesh.par" until start-up sets it).
extern std::string parameter_file;

// Opens a file named in the parameter file for reading. A relative name that
// is not found from the current folder is looked up in the parameter file's
// folder. When neither opens: message 8 and `  cannot open "NAME"`, with the
// name as written.
std::FILE* open_input_file(const std::string& name);

// Message 8 for the file `name` as the user wrote it.
[[noreturn]] void report_cannot_open(const std::string& name);

// Closes an input file however its reader ends, also when an error report
// unwinds through it (the tests' exit handler throws).
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using InputFile = std::unique_ptr<std::FILE, CloseFile>;
