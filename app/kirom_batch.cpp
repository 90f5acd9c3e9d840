// The mesher without a window: the same start-up, stages, console text and
// output files as the window program; ends with status 0 once the last stage
// has run. With --postscript it also writes the hardcopy that the viewer's
// "Output .ps file" would write right after the pipeline.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plot/hardcopy.h"
#include "run/driver.h"
#include "run/error.h"
#include "run/large_stack.h"
#include "store/element_estimate.h"

static const char USAGE[] =
    "Usage: kirom-batch [PARAMETER_FILE]\n"
    "       kirom-batch --postscript PARAMETER_FILE\n"
    "       kirom-batch [--postscript] --max-elements N PARAMETER_FILE\n"
    "       kirom-batch --help\n"
    "\n"
    "Meshes the domains named in PARAMETER_FILE without a window and writes the\n"
    "mesh and dump files the parameter file asks for. Without PARAMETER_FILE the\n"
    "name is read from standard input.\n"
    "\n"
    "  --postscript  after meshing, also write one PostScript hardcopy of the\n"
    "                whole geometry with the mesh, as the window's menu entry\n"
    "                \"Output .ps file\" would (BASE_1.ps, BASE from the Portrait or\n"
    "                Landscape line, \"output\" by default)\n"
    "  --max-elements N\n"
    "                stop with message 3 before meshing when the domains would\n"
    "                need more than N elements (50000000 by default)\n"
    "  --help        print this text\n"
    "\n"
    "Exit status: 0 when the pipeline has finished, 1 after an error, 2 for a\n"
    "wrong command line.\n";

// A positive whole number of elements.
static bool parse_limit(const char* text, uint64_t& limit) {
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || text[0] == '-' || value == 0) return false;
    limit = value;
    return true;
}

static int run_batch(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    bool postscript = false;
    bool options = false;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        options = true;
        if (std::strcmp(argv[first], "--postscript") == 0) {
            postscript = true;
        } else if (std::strcmp(argv[first], "--max-elements") == 0 && first + 1 < argc &&
                   parse_limit(argv[first + 1], max_elements)) {
            first += 1;
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    // With options the parameter file must be named; the driver sees it as
    // its only argument.
    if (options) {
        if (argc - first != 1) {
            std::fputs(USAGE, stderr);
            return 2;
        }
        argv[first - 1] = argv[0];
        argv += first - 1;
        argc = 2;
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
