#pragma once
#include <array>
#include <string>
#include <vector>

// The input files of one case. Each is written under a fixed name into a
// scratch folder: the parameter file as run.par, the contour file as c.dat,
// the submesh as s.sub, s.msh and s.vtu (the parameter file's Submesh line
// picks which one is read).
struct CaseFiles {
    std::string parameters;
    std::string contour;
    std::string submesh;
};

// One export of a sound run (written with the node sizes) and what reading
// it back as a size field gave.
struct CaseExport {
    std::string name;  // .export.msh, .export.vtu or .export.svg
    std::string text;
    bool read_back = false;  // a .msh or .vtu that the size-field reader took
    std::size_t nodes = 0, triangles = 0;
};

// What a case run left behind, read back before the next case clears it.
struct CaseOutcome {
    int status;          // 0, 1 or 3 as kirom-batch would end; others are faults
    std::string err;     // standard error
    std::string mesh;    // the mesh file, wherever the parameter file sent it
    std::vector<std::pair<int, std::string>> dumps;  // code and text of each contour_N.dat
    // The live elements' corners at full precision, x0 y0 ... x3 y3 each, as
    // the run left them: the mesh file's seven decimals hide a degenerate one.
    std::vector<std::array<double, 8>> elements;
    std::vector<CaseExport> exports;  // after status 0 only
};

// Most elements a case may ask for before it is stopped with message 3, so
// that one case runs in milliseconds.
inline constexpr unsigned long long CASE_MAX_ELEMENTS = 1000;

// False for inputs beyond the case bounds: a line of the contour or submesh
// file that starts with a whole number above 10000 (a count that would only
// make a huge allocation fail), and a parameter file naming anything
// outside the scratch folder.
bool case_within_bounds(const CaseFiles& files);

// Runs the whole pipeline in this process on a fresh program state, as
// kirom-batch -j THREADS --export-size does (no key waits, status 3 for a
// run not as asked), with the program's exit turned into a return. After
// status 0 it also makes the three exports and reads the .msh and .vtu back
// as size fields.
CaseOutcome run_case(const CaseFiles& files, int threads = 1);
