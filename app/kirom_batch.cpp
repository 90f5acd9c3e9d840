// The mesher without a window: the same start-up, stages, console text and
// output files as the window program; its exit status tells whether the run
// made the mesh asked for. It never waits for a key. With --postscript it
// also writes the hardcopy that the viewer's "Output .ps file" would write
// right after the pipeline; each --export writes the finished mesh in the
// format of the file's suffix.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/unfinished_files.h"
#include "batch_progress.h"
#include "io/export_mesh.h"
#include "io/input_file.h"
#include "kirom/kirom.h"
#include "run/driver.h"

static const char USAGE[] =
    "Usage: kirom-batch [PARAMETER_FILE]\n"
    "       kirom-batch --postscript PARAMETER_FILE\n"
    "       kirom-batch [-j THREADS] [--postscript] [--export FILE]... [--max-elements N]\n"
    "                   [--export-size] [--size-scale F] [--progress] [-q] PARAMETER_FILE\n"
    "       kirom-batch --help | -h | --version\n"
    "\n"
    "Meshes the domains named in PARAMETER_FILE without a window and writes the\n"
    "mesh and dump files the parameter file asks for. Without PARAMETER_FILE the\n"
    "name is read from standard input.\n"
    "\n"
    "  -j THREADS    threads for the work that does not depend on its order\n"
    "                (default: the machine's hardware threads); the output is\n"
    "                the same for every count\n"
    "  --postscript  after meshing, also write one PostScript hardcopy of the\n"
    "                whole geometry with the mesh, as the window's menu entry\n"
    "                \"Output .ps file\" would (BASE_1.ps, BASE from the Portrait or\n"
    "                Landscape line, \"output\" by default)\n"
    "  --export FILE after meshing, also write the mesh to FILE in the format\n"
    "                its suffix names: .msh (Gmsh MSH 2.2), .vtu (VTK XML\n"
    "                unstructured grid) or .svg (a picture); may be repeated\n"
    "  --export-size the .msh and .vtu exports also give the size each node got\n"
    "                (a $NodeData view or point data \"size\"), which a later\n"
    "                run can take as its size field: Submesh FILE.msh\n"
    "  --size-scale F\n"
    "                multiply every vertex and submesh size by F (a positive\n"
    "                number) before anything else: 0.5 gives about four times\n"
    "                the elements\n"
    "  --max-elements N\n"
    "                stop with message 3 before meshing when the domains would\n"
    "                need more than N elements (50000000 by default)\n"
    "  --progress    show the stage, the domains done and the elements made while\n"
    "                the run goes on, and a summary line at its end (shown by\n"
    "                default when standard error is a terminal)\n"
    "  -q, --quiet   leave out the banner, the progress and the summary\n"
    "  --help, -h    print this text\n"
    "  --version     print the version\n"
    "\n"
    "Exit status:\n"
    "  0  finished: every parameter line understood, at least one element, and\n"
    "     every element valid for the finite element method\n"
    "  1  an error message ended the run\n"
    "  2  wrong command line\n"
    "  3  finished, but not as asked: a parameter line was rejected, no element\n"
    "     was made or an element failed the validity check (the files are\n"
    "     still written)\n";

// A positive finite number.
static bool parse_scale(const char* text, double& scale) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != 0 || !(value > 0) || !std::isfinite(value)) return false;
    scale = value;
    return true;
}

// A positive whole number of elements.
static bool parse_limit(const char* text, uint64_t& limit) {
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || text[0] == '-' || value == 0) return false;
    limit = value;
    return true;
}

// The line that names what is wrong, then the usage.
static int wrong_command_line(const std::string& what) {
    std::fprintf(stderr, "kirom-batch: %s\n", what.c_str());
    std::fputs(USAGE, stderr);
    return 2;
}

static std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

// The text of "-j N" or "-jN" at argv[i] (i moves past N), null when N is
// missing.
static const char* thread_count_text(int argc, char** argv, int& i) {
    if (argv[i][2]) return argv[i] + 2;
    return i + 1 < argc ? argv[++i] : nullptr;
}

// The count the text gives: 0 when it is not a positive whole number, more
// than kirom::MAX_THREADS as given.
static long thread_count(const char* text) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < 1) return 0;
    return errno == ERANGE ? kirom::MAX_THREADS + 1 : n;
}

// The console text goes to the process's streams as the run makes it; with
// a progress line (context), the error stream's text goes past it.
static bool write_console(bool standard_output, const char* text, std::size_t size, void* context) {
    if (!standard_output && context) return static_cast<BatchProgress*>(context)->write(text, size);
    return std::fwrite(text, 1, size, standard_output ? stdout : stderr) == size;
}

// "N nodes, M elements, worst distortion W -> FILES (T s)"
static void print_summary(const kirom::Mesh& m, const std::vector<std::string>& exports, double seconds) {
    std::string files = m.mesh_file;
    for (const std::string& e : exports) files += (files.empty() ? "" : ", ") + e;
    std::fprintf(stderr, "%llu nodes, %llu elements, worst distortion %.3g%s%s (%.2f s)\n",
                 static_cast<unsigned long long>(m.node_count), static_cast<unsigned long long>(m.element_count),
                 m.statistics.worst_distortion, files.empty() ? "" : " -> ", files.c_str(), seconds);
}

static bool flush_console(void*) { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

static int run_batch(int argc, char** argv) {
    const unsigned hardware = std::thread::hardware_concurrency();
    int threads = hardware == 0 ? 1 : static_cast<int>(hardware);
    bool postscript = false;
    bool progress = isatty(STDERR_FILENO) == 1;
    bool quiet = false;
    bool export_sizes = false;
    double size_scale = 1;
    std::vector<std::string> exports;
    uint64_t max_elements = kirom::Options().max_elements;
    // Start-up sees the program name and the arguments that are not options.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' || arg[1] == '\0') {
            rest.push_back(argv[i]);
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::puts("kirom-batch " KIROM_VERSION);
            return 0;
        } else if (std::strncmp(arg, "-j", 2) == 0) {
            const char* text = thread_count_text(argc, argv, i);
            if (!text) return wrong_command_line("-j needs a number of threads");
            const long n = thread_count(text);
            if (n == 0) return wrong_command_line("-j needs a positive number, not " + quoted(text));
            if (n > kirom::MAX_THREADS)
                return wrong_command_line("-j takes at most " + std::to_string(kirom::MAX_THREADS) + " threads, not " + quoted(text));
            threads = static_cast<int>(n);
        } else if (std::strcmp(arg, "--postscript") == 0) {
            postscript = true;
        } else if (std::strcmp(arg, "--export-size") == 0) {
            export_sizes = true;
        } else if (std::strcmp(arg, "--size-scale") == 0) {
            if (i + 1 == argc) return wrong_command_line("--size-scale needs a factor");
            if (!parse_scale(argv[i + 1], size_scale))
                return wrong_command_line("--size-scale needs a positive number, not " + quoted(argv[i + 1]));
            i += 1;
        } else if (std::strcmp(arg, "--progress") == 0) {
            progress = true;
        } else if (std::strcmp(arg, "-q") == 0 || std::strcmp(arg, "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(arg, "--export") == 0) {
            if (i + 1 == argc) return wrong_command_line("--export needs a file name");
            if (!export_format_known(argv[i + 1]))
                return wrong_command_line("--export " + quoted(argv[i + 1]) + " names no known format (.msh, .vtu or .svg)");
            exports.push_back(argv[++i]);
        } else if (std::strcmp(arg, "--max-elements") == 0) {
            if (i + 1 == argc) return wrong_command_line("--max-elements needs a number of elements");
            if (!parse_limit(argv[i + 1], max_elements))
                return wrong_command_line("--max-elements needs a positive number, not " + quoted(argv[i + 1]));
            i += 1;
        } else {
            return wrong_command_line("unknown option " + quoted(arg));
        }
    }
    bool options = static_cast<int>(rest.size()) < argc;
    if (options && rest.size() == 1) return wrong_command_line("options need a PARAMETER_FILE");
    if (options && rest.size() > 2)
        return wrong_command_line("one PARAMETER_FILE only, not also " + quoted(rest[2]));
    // The prompt, the banner and "help"; the library does the rest.
    progress = progress && !quiet;
    startup(static_cast<int>(rest.size()), rest.data(), !quiet);
    kirom::Options o;
    o.contour_files = true;
    o.exports = exports;
    o.hardcopy = postscript;
    o.keep_exports = false;
    o.keep_mesh = false;
    o.threads = threads;
    o.max_elements = max_elements;
    o.keep_statistics = progress;
    o.export_sizes = export_sizes;
    o.size_scale = size_scale;
    std::optional<BatchProgress> shown;
    if (progress) shown.emplace(isatty(STDERR_FILENO) == 1);
    try {
        kirom::Mesh m = kirom::mesh(kirom::parameter_file(parameter_file), o,
                                    kirom::Console{write_console, flush_console, shown ? &*shown : nullptr});
        if (shown) {
            double seconds = shown->elapsed();
            shown.reset();
            print_summary(m, exports, seconds);
        }
        return m.as_asked ? 0 : 3;
    } catch (const kirom::Error&) {
        return 1;  // its text is on the console already
    }
}

int main(int argc, char** argv) {
    remove_unfinished_files_on_signals();
    end_program(run_batch(argc, argv));
}
