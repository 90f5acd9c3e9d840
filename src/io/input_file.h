// The parameter file's name, the opening of the files it names and the
// identities of the files a run reads.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

// Name of the parameter file ("TestMesh.par" until start-up sets it).
extern std::string parameter_file;

// Opens a file named in the parameter file for reading. A relative name that
// is not found from the current folder is looked up in the parameter file's
// folder. When neither opens: message 8 and `  cannot open "NAME": REASON`,
// with the name as written. A folder does not open ("Is a directory").
std::FILE* open_input_file(const std::string& name);
// The same for the parameter file itself, which is not looked up elsewhere.
std::FILE* open_parameter_file(const std::string& name);

// Message 8 for the file `name` as the user wrote it, `error` an errno value.
[[noreturn]] void report_cannot_open(const std::string& name, int error);

// Whether `name` is a regular file that this run opened as an input (the
// same file, whatever name reached it). An output never replaces one.
bool is_input_of_this_run(const std::string& name);
void reset_input_files();

// Closes an input file however its reader ends, also when an error report
// unwinds through it (the tests' exit handler throws).
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using InputFile = std::unique_ptr<std::FILE, CloseFile>;
