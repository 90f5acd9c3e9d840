// Meshing speed and peak memory of the whole batch pipeline.
//
// Each case writes a contour file and a parameter file (NoDraw) into a
// scratch folder and runs start-up, reading, side discretization, meshing and
// every global stage in a child process, so that the child's peak resident
// memory belongs to that case alone.
//
//   kirom_bench [--max-elements N] [--stages] [--write] [--export SUFFIX]...
//               [-j THREADS] [--contour FILE]... | --drawn-loops
//
// -j meshes with that many threads (default 1). --contour meshes each
// contour file given instead of the built-in cases, one row each (the case
// name is the file's), and sets no target. --stages adds the seconds spent
// in each global stage after the meshing of the domains (input and side
// discretization count as "read"), and the resident peak after each; --write also
// writes every mesh to an AVS UCD file (bench.inp), timed as "write";
// --export msh, vtu or svg writes that export of every mesh, timed as
// "export SUFFIX". --drawn-loops times the check of the drawn loops instead
// (drawn_loops_bench.h).
//
// Cases: the unit square with one size everywhere, and a 4 x 1 rectangle
// whose sizes shrink 8:1 from x = 0 to x = 4, each at about 10^3 to 10^6
// elements (capped by --max-elements; 1e7 goes on to ten million, about 3 GB).

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/stage_slots.h"
#include "base/workers.h"
#include "drawn_loops_bench.h"
#include "io/export_formats.h"
#include "io/export_mesh.h"
#include "run/driver.h"
#include "run/large_stack.h"
#include "run/program_state.h"
#include "store/live_counts.h"

namespace {

struct Shape {
    const char* name;
    double width;
    double height;
    double end_ratio;  // size at x = width over size at x = 0
};

const Shape SQUARE{"square", 1, 1, 1};
const Shape GRADED{"graded 4x1 8:1", 4, 1, 0.125};

// The timed stages: the pipeline stages without arguments, in pipeline order.
enum Stage { STITCH, COSMETICS, RENUMBER, SMOOTH, CHECK, DUMP, WRITE, STAGE_COUNT };
const char* const STAGE_NAMES[STAGE_COUNT] = {"stitch", "cosmetics", "renumber", "smooth",
                                              "check",  "dump",      "write"};

// What a child reports back through its pipe.
struct Outcome {
    int32_t elements;
    int32_t nodes;
    double seconds;
    double cpu_seconds;
    double read_seconds;  // start-up, input, side discretization
    double stage_seconds[STAGE_COUNT];
    long read_peak_kib;  // resident peak after reading, and after each stage
    long stage_peak_kib[STAGE_COUNT];
    double export_seconds[3];  // in the order of export_suffixes
};

struct Measured {
    Outcome outcome;
    long peak_bytes;
    bool ok;
};

double now(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Size at x = 0 that asks for about `elements` quadrilaterals: with a size
// varying linearly from h to r h across the width, the element count is
// width * height * ln(1/r) / ((1 - r) r h^2) (width * height / h^2 when r = 1).
double start_size(const Shape& s, double elements, double calibration) {
    double r = s.end_ratio;
    double per_unit_area = r == 1 ? 1 : std::log(1 / r) / ((1 - r) * r);
    return std::sqrt(calibration * s.width * s.height * per_unit_area / elements);
}

void write_text(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

std::string contour_text(const Shape& s, double h) {
    char buffer[512];
    double e = h * s.end_ratio;
    std::snprintf(buffer, sizeof buffer,
                  "1\n0\n4\n"
                  "0 0 %.12g 0\n"
                  "%.12g 0 %.12g 0\nlin\n"
                  "%.12g %.12g %.12g 0\nlin\n"
                  "0 %.12g %.12g 0\nlin\nlin\n",
                  h, s.width, e, s.width, s.height, e, s.height, h);
    return buffer;
}

std::string scratch_dir;
bool write_mesh = false;
int threads = 1;
std::vector<std::string> export_suffixes;

// The stages the parameter file chose, run by the timing wrappers below.
void (*chosen[STAGE_COUNT])();
Outcome outcome;

// The process's resident peak so far, in KiB (VmHWM); 0 where unknown.
long resident_peak_kib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

template <Stage S>
void timed_stage() {
    double start = now(CLOCK_MONOTONIC);
    chosen[S]();
    outcome.stage_seconds[S] += now(CLOCK_MONOTONIC) - start;
    outcome.stage_peak_kib[S] = resident_peak_kib();
}

// Puts a timing wrapper around every global stage of the pipeline.
void time_stages() {
    void (**slots[STAGE_COUNT])() = {&stage_slots.stitch_sides, &stage_slots.cosmetics,
                                     &stage_slots.renumber,     &stage_slots.smooth,
                                     &stage_slots.check_mesh,   &stage_slots.dump_contours,
                                     &stage_slots.write_mesh};
    void (*wrappers[STAGE_COUNT])() = {timed_stage<STITCH>, timed_stage<COSMETICS>,
                                       timed_stage<RENUMBER>, timed_stage<SMOOTH>,
                                       timed_stage<CHECK>,  timed_stage<DUMP>,
                                       timed_stage<WRITE>};
    for (int s = 0; s < STAGE_COUNT; ++s) {
        chosen[s] = *slots[s];
        *slots[s] = wrappers[s];
    }
}

int run_pipeline(int argc, char** argv) {
    reset_program_state();
    set_worker_count(threads);
    double wall = now(CLOCK_MONOTONIC);
    double cpu = now(CLOCK_PROCESS_CPUTIME_ID);
    run_driver(argc, argv);
    outcome.read_seconds = now(CLOCK_MONOTONIC) - wall;
    outcome.read_peak_kib = resident_peak_kib();
    time_stages();
    run_pipeline_in_first_redraw();
    for (size_t i = 0; i < export_suffixes.size() && i < 3; ++i) {
        double start = now(CLOCK_MONOTONIC);
        write_export("bench." + export_suffixes[i]);
        outcome.export_seconds[i] = now(CLOCK_MONOTONIC) - start;
    }
    outcome.seconds = now(CLOCK_MONOTONIC) - wall;
    outcome.cpu_seconds = now(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    outcome.elements = live_element_count;
    outcome.nodes = live_node_count;
    return write(3, &outcome, sizeof outcome) == ssize_t(sizeof outcome) ? 0 : 4;
}

// Meshes the contour file bench.dat of the scratch folder in a child
// process; name says what it is when the run fails.
Measured measure_written(const std::string& name) {
    write_text(scratch_dir + "/bench.par",
               write_mesh ? "Contour bench.dat\nNoDraw\nOutput bench.inp\n" : "Contour bench.dat\nNoDraw\n");
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::fflush(nullptr);  // the child must not repeat buffered output
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        dup2(channel[1], 3);
        std::string log = scratch_dir + "/console.txt";
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        if (chdir(scratch_dir.c_str()) != 0) _exit(3);
        char program[] = "kirom-batch";
        char parameters[] = "bench.par";
        char* argv[] = {program, parameters, nullptr};
        int status = run_with_large_stack(run_pipeline, 2, argv);
        std::fflush(nullptr);
        _exit(status);
    }
    close(channel[1]);
    Measured m{};
    ssize_t got = read(channel[0], &m.outcome, sizeof m.outcome);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    m.peak_bytes = usage.ru_maxrss * 1024L;
    m.ok = got == ssize_t(sizeof m.outcome) && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           m.outcome.elements > 0;
    if (!m.ok) {
        std::fprintf(stderr, "%s failed (status %d); console:\n", name.c_str(), status);
        std::string command = "tail -5 '" + scratch_dir + "/console.txt' >&2";
        [[maybe_unused]] int ignored = std::system(command.c_str());
    }
    return m;
}

// Meshes the shape with start size h in a child process.
Measured measure(const Shape& s, double h) {
    write_text(scratch_dir + "/bench.dat", contour_text(s, h));
    char name[128];
    std::snprintf(name, sizeof name, "%s at size %g", s.name, h);
    return measure_written(name);
}

std::string read_text(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        std::perror(path.c_str());
        std::exit(2);
    }
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, got);
    std::fclose(f);
    return text;
}

void print_row(const char* name, const Measured& m, bool stages) {
    const Outcome& o = m.outcome;
    std::printf("%-16s %10d %10d %9.3f %9.3f %12.0f %12.1f %10.1f\n", name, o.elements, o.nodes,
                o.seconds, o.cpu_seconds, o.elements / o.seconds, m.peak_bytes / 1048576.0,
                double(m.peak_bytes) / o.elements);
    if (!stages) return;
    double meshing = o.seconds - o.read_seconds;
    for (double t : o.stage_seconds) meshing -= t;
    for (size_t i = 0; i < export_suffixes.size() && i < 3; ++i) meshing -= o.export_seconds[i];
    std::printf("    read %.3f  mesh domains %.3f", o.read_seconds, meshing);
    for (int k = 0; k < STAGE_COUNT; ++k) std::printf("  %s %.3f", STAGE_NAMES[k], o.stage_seconds[k]);
    for (size_t i = 0; i < export_suffixes.size() && i < 3; ++i)
        std::printf("  export %s %.3f", export_suffixes[i].c_str(), o.export_seconds[i]);
    std::printf("\n    peak MiB after read %.1f", o.read_peak_kib / 1024.0);
    for (int k = 0; k < STAGE_COUNT; ++k) std::printf("  %s %.1f", STAGE_NAMES[k], o.stage_peak_kib[k] / 1024.0);
    std::printf("\n");
}

struct Target {
    const Shape* shape;
    double elements;
    double rate;   // elements per second at least
    double bytes;  // peak resident bytes per element below
};

}  // namespace

int main(int argc, char** argv) {
    double max_elements = 1e6;
    bool stages = false;
    std::vector<std::string> contours;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max-elements") == 0 && i + 1 < argc)
            max_elements = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--stages") == 0)
            stages = true;
        else if (std::strcmp(argv[i], "--write") == 0)
            write_mesh = true;
        else if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            threads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--contour") == 0 && i + 1 < argc)
            contours.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--drawn-loops") == 0)
            return run_drawn_loops_bench();
        else if (std::strcmp(argv[i], "--export") == 0 && i + 1 < argc && export_suffixes.size() < 3 &&
                 export_format_of(std::string("bench.") + argv[i + 1]))
            export_suffixes.push_back(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: kirom_bench [--max-elements N] [--stages] [--write] [--export msh|vtu|svg]...\n"
                         "                   [-j THREADS] [--contour FILE]... | --drawn-loops\n");
            return 2;
        }
    }

    char pattern[] = "/tmp/kirom-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 2;
    }
    scratch_dir = pattern;
    std::string remove = "rm -rf '" + scratch_dir + "'";

    const Target targets[] = {{&SQUARE, 1e6, 200000, 400},
                              {&GRADED, 1e5, 100000, 400},
                              {&SQUARE, 1e7, 200000, 300},
                              {&GRADED, 1e7, 100000, 300}};
    bool all_met = true;

    std::printf("%-16s %10s %10s %9s %9s %12s %12s %10s\n", "case", "elements", "nodes",
                "seconds", "cpu s", "elements/s", "peak MiB", "bytes/elem");
    if (!contours.empty()) {
        for (const std::string& path : contours) {
            write_text(scratch_dir + "/bench.dat", read_text(path));
            Measured m = measure_written(path);
            if (!m.ok) return 1;
            std::string name = path.substr(path.find_last_of('/') + 1);
            print_row(name.c_str(), m, stages);
            std::fflush(stdout);
        }
        [[maybe_unused]] int ignored = std::system(remove.c_str());
        return 0;
    }
    for (const Shape* s : {&SQUARE, &GRADED}) {
        // One small run corrects the size formula for how the mesher fills a domain.
        Measured probe = measure(*s, start_size(*s, 1e4, 1));
        if (!probe.ok) return 1;
        double calibration = probe.outcome.elements / 1e4;
        for (double target = 1e3; target <= max_elements; target *= 10) {
            Measured m = measure(*s, start_size(*s, target, calibration));
            if (!m.ok) return 1;
            print_row(s->name, m, stages);
            std::fflush(stdout);
            for (const Target& t : targets) {
                if (t.shape != s || t.elements != target) continue;
                double rate = m.outcome.elements / m.outcome.seconds;
                double bytes = double(m.peak_bytes) / m.outcome.elements;
                bool met = rate >= t.rate && bytes < t.bytes;
                all_met = all_met && met;
                std::printf("  target %s: >= %.0f elements/s (got %.0f), < %.0f bytes/element "
                            "(got %.1f)\n",
                            met ? "met" : "MISSED", t.rate, rate, t.bytes, bytes);
            }
        }
    }
    [[maybe_unused]] int ignored = std::system(remove.c_str());
    return all_met ? 0 : 1;
}
