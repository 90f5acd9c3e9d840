#pragma once
// The mesher as a library: describe the domains (a parameter file, contour
// and submesh files, or domains built in memory), choose the options, and
// get back the quadrilateral mesh with its boundary, validity, statistics
// and console text.
//
// kirom::mesh runs the whole pipeline in the calling process and may be
// called any number of times, from any thread. The mesher keeps its tables
// program-wide, so calls take one process-wide lock: a call made while
// another runs (or while Mesh::write writes) waits for it, and each gets
// the mesh it would get alone. Each call starts from a clean state, runs
// on a thread of its own with a stack large enough for the deepest
// recursion, writes nothing to the process's standard streams and never
// ends the process; a catalogue error is thrown as kirom::Error.
//
// A call may fork the process once: when the contour vertices' largest
// extent is below 2^-4 or 2^10 and more, the geometry is first meshed as
// it is in a child process that writes nothing and only reports whether
// the mesh is sound (the child runs no atexit handler and touches none of
// the caller's files). A program that cannot fork (or whose other threads
// hold locks the child would need) should draw its geometry in units that
// keep the extent within [2^-4, 2^10).
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// What a shared libkirom exports: this header's API, nothing else.
#define KIROM_API __attribute__((visibility("default")))

namespace kirom {

inline constexpr int MAX_THREADS = 1024;  // the largest Options::threads (kirom-batch -j)

enum class Numbering { Standard, Frontal, Skyline };      // -, Renum, Skyline
enum class Smoothing { Standard, Modified, None };       // -, SmoothMod, NoSmooth
enum class SharedSides { Stitch, StitchQuietly, Keep };  // -, QuietContours, FixContours
enum class Language { English, Spanish, Catalan, French };
enum class Orientation { Portrait, Landscape };

// Every keyword of a parameter file but Contour and Submesh (those are the
// Input), as a typed field; the defaults are those of a file without it.
struct Options {
    bool symmetry = true;                  // false: NoSimmetry
    Numbering numbering = Numbering::Standard;
    Smoothing smoothing = Smoothing::Standard;
    bool constrained_smoothing = false;    // CSmooth, with its factor
    double constraint_factor = 0;
    bool statistics = false;               // Statistics
    SharedSides shared_sides = SharedSides::Stitch;
    int frontal_layers = 0;                // Frontal, once per layer
    bool clean_layer_nodes = false;        // FCosmetics
    bool smooth_layer_nodes = false;       // FSmooth
    Language language = Language::English;
    std::string mesh_file;                 // Output NAME ("stdout" allowed); empty: none
    bool draw = true;                      // false: NoDraw
    Orientation orientation = Orientation::Portrait;  // Portrait / Landscape NAME
    std::string plot_base_name = "output";
    bool zoom = false;                     // Zoom with its three numbers
    double zoom_values[3] = {0, 0, 0};
    std::map<int, std::string> code_names;    // Name C TEXT, by code
    std::map<int, std::string> domain_names;  // Material D TEXT, by domain from 1

    // Beyond the parameter file: what the programs always or optionally do.
    bool contour_files = false;            // write contour_N.dat in the current folder
    std::vector<std::string> exports;      // written after the run, as kirom-batch --export
    bool export_sizes = false;             // .msh and .vtu exports give every node's size (--export-size)
    double size_scale = 1;                 // multiplies every vertex and submesh size (--size-scale)
    bool hardcopy = false;                 // the PostScript hardcopy, as kirom-batch --postscript
    bool keep_exports = true;              // keep the export texts for Mesh::write
    bool keep_mesh = true;                 // false: Mesh holds only as_asked, the counts, the file and the console text
    bool keep_statistics = false;          // without keep_mesh, still measure statistics and valid
    int threads = 1;                       // 1 to MAX_THREADS, for work independent of its order; same mesh for any count
    uint64_t max_elements = 50000000;      // estimated elements beyond which the run stops (message 3)
};

enum class SideKind { Line, Arc };

// One vertex of a domain's loop (counter-clockwise) and the side from it to
// the next vertex (from the last one back to the first). Codes run from 0
// to 255 (another is a fault, Error 9); codes from 1 mark boundary sides.
struct Vertex {
    double x = 0;
    double y = 0;
    double size = 0;  // desired element size here
    int code = 0;
    SideKind side = SideKind::Line;
    double radius = 0;  // of an arc side; its sign picks the bulge
};

struct Domain {
    std::vector<Vertex> vertices;
};

// What to mesh, read in this order: the parameter file's lines (after the
// Options, so that the file's keywords act on top of them), the contour
// files, the domains. Domains built in memory are turned into contour-file
// text and read by the same reader as a file, so both give the same mesh.
// A submesh file given here replaces the one the parameter file names.
struct Input {
    std::string parameter_file;
    std::vector<std::string> contour_files;
    std::vector<Domain> domains;
    std::string submesh_file;
};

inline Input parameter_file(std::string name) { return {std::move(name), {}, {}, {}}; }
inline Input contour_files(std::vector<std::string> names, std::string submesh = {}) {
    return {{}, std::move(names), {}, std::move(submesh)};
}
inline Input domains(std::vector<Domain> domains, std::string submesh = {}) {
    return {{}, {}, std::move(domains), std::move(submesh)};
}

// A catalogue error of the run: its number (0 for a failed write, which has
// none), the catalogue text in the run's language, and the added line that
// says where the fault was found (may be empty).
class KIROM_API Error : public std::runtime_error {
public:
    Error(long number, std::string text, std::string context);
    long number() const { return number_; }
    const std::string& text() const { return text_; }
    const std::string& context() const { return context_; }
    const std::string& console() const { return console_; }  // of the run up to the error
    void set_console(std::string console) { console_ = std::move(console); }

private:
    long number_;
    std::string text_;
    std::string context_;
    std::string console_;
};

struct Node {
    double x;
    double y;
    int32_t number;  // as the mesh file numbers it
};

struct Element {
    uint32_t nodes[4];  // places in Mesh::nodes, counter-clockwise
    int32_t number;     // as the mesh file numbers it
    uint32_t domain;    // the domain it was made in, from 1
};

// The mesh edges on the contour sides drawn with one code (a shared side
// takes the code of its first copy, or the other's when that is 0), in the
// exports' order, each running along its side as its domain's loop does.
struct Boundary {
    std::vector<uint32_t> nodes;                       // places in Mesh::nodes: the edges' ends, once each
    std::vector<std::pair<uint32_t, uint32_t>> edges;  // node places
    std::vector<bool> interface;                       // per edge: on a side two domains share
};

// One quantity over the elements: the figures the Statistics stage prints.
struct Summary {
    double mean;
    double deviation;
    double max;
    double min;
    uint32_t count;
};

struct Statistics {
    int32_t invalid_elements;  // elements with a corner that fails the check
    double worst_distortion;   // largest mean corner distortion of the others
    bool measured;             // Options::statistics: the three below are set
    Summary distortion;
    Summary angles;            // internal angles, degrees
    Summary size_log_ratios;
};

// Without Options::keep_mesh only as_asked, node_count, element_count,
// mesh_file and the console text are set (and statistics and valid with
// Options::keep_statistics).
struct Mesh {
    std::vector<Node> nodes;       // the live nodes, in the exports' order
    std::vector<Element> elements;
    std::map<int, Boundary> boundary;  // by code
    std::map<int, std::string> code_names;    // the names the Name lines gave
    std::map<int, std::string> domain_names;  // the names the Material lines gave
    bool valid;                    // no invalid element
    bool as_asked;                 // false: the run gave way somewhere (kirom-batch status 3)
    Statistics statistics;
    std::string console;           // what the programs write to standard error
    std::string standard_output;   // what they write to standard output
    std::map<std::string, std::string> exports;  // by suffix, when kept
    uint64_t node_count = 0;       // of the finished mesh
    uint64_t element_count = 0;
    std::string mesh_file;         // the mesh file written (Output NAME); empty: none, or standard output

    // Writes the mesh in the format of the name's suffix (.msh, .vtu, .svg),
    // the same bytes as kirom-batch --export; kirom::Error when it cannot.
    KIROM_API void write(const std::string& name) const;
};

// Receives the console text as the run makes it; standard_output tells the
// stream the programs would write it to. write returns false when the text
// could not be written (errno set), flush (may be null) pushes out what is
// held of the standard output text, false when that fails: the run then
// ends with the write error, as the programs' runs do.
struct Console {
    bool (*write)(bool standard_output, const char* text, std::size_t size, void* context);
    bool (*flush)(void* context);
    void* context;
};

// An input with no parameter file, no contour file and no domain would mesh
// nothing, and an option no run could take (threads outside 1 to
// MAX_THREADS, negative frontal layers, an export of unknown suffix,
// max_elements 0, a file name with a line break, a size scale that is not
// a positive number): std::invalid_argument, before anything is read.
KIROM_API Mesh mesh(const Input& input, const Options& options = {});
// The same, the console text going to console instead of Mesh::console.
KIROM_API Mesh mesh(const Input& input, const Options& options, const Console& console);

// How far the run in hand has come. Any thread may ask while kirom::mesh
// runs, for a progress display; between runs stage is null and the counts 0.
struct Progress {
    const char* stage;       // "reading", "preparing", "meshing", "joining sides", "cleaning up",
                             // "numbering", "smoothing", "checking", "writing"
    uint32_t domains_done;   // meshed so far
    uint32_t domains;
    uint64_t elements;       // made so far, counted as each domain is done and after each stage
};
KIROM_API Progress progress();

// The parameter file keywords the options stand for, one per line, as a
// parameter file would give them.
KIROM_API std::string parameter_lines(const Options& options);

// kirom-batch's command-line options that set a field of Options, in the
// order of its --help: the flag, its argument's placeholder (null for a
// switch) and the lines of its help text.
struct CommandLineOption {
    const char* flag;
    const char* argument;
    const char* help;
};
KIROM_API std::vector<CommandLineOption> command_line_options();

// Sets the field that the flag names from its argument (null for a switch,
// or when the argument is missing). Returns "" or what is wrong, as the
// line kirom-batch prints after "kirom-batch: " ("--size-scale needs a
// positive number, not "0"").
KIROM_API std::string set_command_line_option(Options& options, const std::string& flag, const char* argument);

// For programs: SIGINT, SIGTERM, SIGHUP and SIGXFSZ first remove the
// temporary files of the outputs being written, then end the process as the
// signal would have; a signal that is ignored stays ignored. The library
// itself leaves the signals alone.
KIROM_API void remove_unfinished_files_on_signals();

}  // namespace kirom
