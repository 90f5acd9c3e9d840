// The mesher without a window: the same start-up, stages, console text and
// output files as the window program; its exit status tells whether the run
// made the mesh asked for. It never waits for a key. With --postscript it
// also writes the hardcopy that the viewer's "Output .ps file" would write
// right after the pipeline.
#include <cstdio>
#include <cstring>

#include "plot/hardcopy.h"
#include "run/driver.h"
#include "run/error.h"
#include "run/key_wait.h"
#include "run/large_stack.h"
#include "run/run_outcome.h"

static const char USAGE[] =
    "Usage: kirom-batch [PARAMETER_FILE]\n"
    "       kirom-batch --postscript PARAMETER_FILE\n"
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
    "  --help        print this text\n"
    "\n"
    "Exit status:\n"
    "  0  finished: every parameter line understood, at least one element, and\n"
    "     every element valid for the finite element method\n"
    "  1  an error message ended the run\n"
    "  2  wrong command line\n"
    "  3  finished, but not as asked: a parameter line was rejected, no element\n"
    "     was made or an element failed the validity check (the files are\n"
    "     still written)\n";

static int run_batch(int argc, char** argv) {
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
    skip_key_waits();
    run_driver(argc, argv);
    first_display();
    if (postscript) write_hardcopy();
    return run_not_as_asked() ? 3 : 0;
}

int main(int argc, char** argv) {
    int status = run_with_large_stack(run_batch, argc, argv);
    end_program(status);
}
