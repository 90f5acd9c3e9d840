// The mesher without a window: the same start-up, stages, console text and
// output files as the window program; its exit status tells whether the run
// made the mesh asked for. It never waits for a key. With --postscript it
// also writes the hardcopy that the viewer's "Output .ps file" would write
// right after the pipeline; each --export writes the finished mesh in the
// format of the file's suffix.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch_progress.h"
#include "kirom/kirom.h"
#include "run/startup.h"

static const char SYNOPSIS[] =
    "Usage: kirom-batch [PARAMETER_FILE]\n"
    "       kirom-batch --postscript PARAMETER_FILE\n"
    "       kirom-batch [-j THREADS] [--postscript] [--export FILE]... [--max-elements N]\n"
    "                   [--export-size] [--size-scale F] [--progress] [-q] PARAMETER_FILE\n"
    "       kirom-batch --help | -h | --version\n"
    "\n"
    "Meshes the domains named in PARAMETER_FILE without a window and writes the\n"
    "mesh and dump files the parameter file asks for. Without PARAMETER_FILE the\n"
    "name is read from standard input.\n"
    "\n";

// The options of kirom-batch itself, after those that set library options.
static const kirom::CommandLineOption own_options[] = {
    {"--progress", nullptr,
     "show the stage, the domains done and the elements made while\n"
     "the run goes on, and a summary line at its end (shown by\n"
     "default when standard error is a terminal)"},
    {"-q, --quiet", nullptr, "leave out the banner, the progress and the summary"},
    {"--help, -h", nullptr, "print this text"},
    {"--version", nullptr, "print the version"},
};

static const char EXIT_STATUS[] =
    "\n"
    "Exit status:\n"
    "  0  finished: every parameter line understood, at least one element, and\n"
    "     every element valid for the finite element method\n"
    "  1  an error message ended the run\n"
    "  2  wrong command line\n"
    "  3  finished, but not as asked: a parameter line was rejected, no element\n"
    "     was made or an element failed the validity check (the files are\n"
    "     still written)\n";

// "  FLAG ARGUMENT" in a column of 16 characters (on a line of its own when
// longer), then the help lines, each indented to the column.
static void put_option(std::string& text, const kirom::CommandLineOption& o) {
    const std::string head = std::string(o.flag) + (o.argument ? std::string(" ") + o.argument : "");
    text += "  " + head + (head.size() < 14 ? std::string(14 - head.size(), ' ') : "\n" + std::string(16, ' '));
    for (const char* line = o.help; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        if (line != o.help) text += std::string(16, ' ');
        text.append(line, end).append("\n");
        line = *end ? end + 1 : end;
    }
}

static std::string usage() {
    std::string text = SYNOPSIS;
    for (const kirom::CommandLineOption& o : kirom::command_line_options()) put_option(text, o);
    for (const kirom::CommandLineOption& o : own_options) put_option(text, o);
    return text + EXIT_STATUS;
}

// The line that names what is wrong, then the usage.
static int wrong_command_line(const std::string& what) {
    std::fprintf(stderr, "kirom-batch: %s\n", what.c_str());
    std::fputs(usage().c_str(), stderr);
    return 2;
}

static std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

// The library option that arg names, or null. A one-letter flag ("-j")
// may have its argument attached ("-j8").
static const kirom::CommandLineOption* library_option(const char* arg) {
    static const std::vector<kirom::CommandLineOption> options = kirom::command_line_options();
    for (const kirom::CommandLineOption& o : options) {
        const std::size_t n = std::strlen(o.flag);
        if (std::strncmp(arg, o.flag, n) == 0 && (arg[n] == '\0' || (n == 2 && o.argument))) return &o;
    }
    return nullptr;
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
    kirom::Options o;
    o.threads = hardware == 0 ? 1 : static_cast<int>(hardware);
    bool progress = isatty(STDERR_FILENO) == 1;
    bool quiet = false;
    // Start-up sees the program name and the arguments that are not options.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' || arg[1] == '\0') {
            rest.push_back(argv[i]);
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(usage().c_str(), stdout);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::puts("kirom-batch " KIROM_VERSION);
            return 0;
        } else if (std::strcmp(arg, "--progress") == 0) {
            progress = true;
        } else if (std::strcmp(arg, "-q") == 0 || std::strcmp(arg, "--quiet") == 0) {
            quiet = true;
        } else {
            // The library names an unknown option as such.
            const kirom::CommandLineOption* option = library_option(arg);
            const char* value = nullptr;
            if (option && option->argument) {
                const char* attached = arg + std::strlen(option->flag);
                value = *attached ? attached : i + 1 < argc ? argv[++i] : nullptr;
            }
            std::string fault = kirom::set_command_line_option(o, option ? option->flag : arg, value);
            if (!fault.empty()) return wrong_command_line(fault);
        }
    }
    bool options = static_cast<int>(rest.size()) < argc;
    if (options && rest.size() == 1) return wrong_command_line("options need a PARAMETER_FILE");
    if (options && rest.size() > 2)
        return wrong_command_line("one PARAMETER_FILE only, not also " + quoted(rest[2]));
    // The prompt, the banner and "help"; the library does the rest.
    progress = progress && !quiet;
    const std::string parameter_file = startup(static_cast<int>(rest.size()), rest.data(), !quiet);
    o.contour_files = true;
    o.keep_exports = false;
    o.keep_mesh = false;
    o.keep_statistics = progress;
    std::optional<BatchProgress> shown;
    if (progress) shown.emplace(isatty(STDERR_FILENO) == 1);
    try {
        kirom::Mesh m = kirom::mesh(kirom::parameter_file(parameter_file), o,
                                    kirom::Console{write_console, flush_console, shown ? &*shown : nullptr});
        if (shown) {
            double seconds = shown->elapsed();
            shown.reset();
            print_summary(m, o.exports, seconds);
        }
        return m.as_asked ? 0 : 3;
    } catch (const kirom::Error&) {
        return 1;  // its text is on the console already
    }
}

int main(int argc, char** argv) {
    kirom::remove_unfinished_files_on_signals();
    return run_batch(argc, argv);
}
