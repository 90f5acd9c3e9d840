#pragma once
#include <cstdio>
#include <memory>

// An input file that is closed however its reader ends, also when an error
// report unwinds through it (the tests' exit handler throws).
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using InputFile = std::unique_ptr<std::FILE, CloseFile>;

// Opens name for reading; null when it cannot be opened.
inline InputFile open_input(const char* name) { return InputFile(std::fopen(name, "r")); }
