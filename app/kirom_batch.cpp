// The mesher without a window: the same start-up, stages, console text and
// output files as the window program; ends with status 0 once the last stage
// has run. With --postscript it also writes the hardcopy that the viewer's
// "Output .ps file" would write right after the pipeline.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "plot/hardcopy.h"
#include "run/driver.h"
#include "run/error.h"
#include "run/large_stack.h"
#include "run/workers.h"

static const char USAGE[] =
    "Usage: kirom-batch [PARAMETER_FILE]\n"
    "       kirom-batch --postscript PARAMETER_FILE\n"
    "       kirom-batch -j THREADS [--postscript] [PARAMETER_FILE]\n"
    "       kirom-batch --help\n"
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
    "  --help        print this text\n"
    "\n"
    "Exit status: 0 when the pipeline has finished, 1 after an error, 2 for a\n"
    "wrong command line.\n";

// Takes "-j N" or "-jN" off the front of the command line; false when N is
// not a whole number from 1 to 1024.
static bool take_thread_count(int& argc, char**& argv) {
    unsigned threads = std::thread::hardware_concurrency();
    if (argc > 1 && std::strncmp(argv[1], "-j", 2) == 0) {
        const char* text = argv[1][2] ? argv[1] + 2 : argc > 2 ? argv[2] : "";
        int used = argv[1][2] ? 1 : 2;
        char* end = nullptr;
        long n = std::strtol(text, &end, 10);
        if (*text == '\0' || *end != '\0' || n < 1 || n > 1024) return false;
        threads = static_cast<unsigned>(n);
        // The program name stays first.
        argv[used] = argv[0];
        argv += used;
        argc -= used;
    }
    set_worker_count(threads == 0 ? 1 : static_cast<int>(threads));
    return true;
}

static int run_batch(int argc, char** argv) {
    if (!take_thread_count(argc, argv)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    bool postscript = argc > 1 && std::strcmp(argv[1], "--postscript") == 0;
    if (postscript) {
        if (argc != 3) {
            std::fputs(USAGE, stderr);
            return 2;
        }
        // The driver sees the parameter file as its only argument.
        argv[1] = argv[0];
        argv += 1;
        argc -= 1;
    }
    run_driver(argc, argv);
    first_display();
    if (postscript) write_hardcopy();
    return 0;
}

int main(int argc, char** argv) {
    int status = run_with_large_stack(run_batch, argc, argv);
    end_program(status);
}
