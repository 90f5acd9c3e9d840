// The window program: the pipeline runs in the first redraw of its window,
// which then becomes the viewer. --help, -h and --version are answered
// before the window system is opened, so they work without a display.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>

#include "base/unfinished_files.h"
#include "draw/graphics.h"
#include "gl_graphics.h"
#include "run/driver.h"
#include "run/large_stack.h"

static const char USAGE[] =
    "Usage: kirom [PARAMETER_FILE]\n"
    "       kirom --help | -h | --version\n"
    "\n"
    "Meshes the domains named in PARAMETER_FILE in a window, writes the mesh and\n"
    "dump files the parameter file asks for, and then lets you view the mesh:\n"
    "left-drag zooms to a rectangle, Ctrl-drag pans, Shift-drag and the wheel zoom,\n"
    "Home shows the whole geometry, the right button opens the menu (PostScript\n"
    "output and display switches), and q, Escape or closing the window quits. The\n"
    "status bar gives the counts, the worst distortion and the pointer's position.\n"
    "Without PARAMETER_FILE the name is read from standard input. kirom-batch runs\n"
    "the same pipeline without a window.\n"
    "\n"
    "  --help, -h    print this text\n"
    "  --version     print the version\n";

static int run_window_program(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("kirom " KIROM_VERSION);
        return 0;
    }
    static GlGraphics gl;
    set_graphics(&gl);
    glutInit(&argc, argv);
    run_driver(argc, argv);
    glutMainLoop();
    return 0;
}

int main(int argc, char** argv) {
    remove_unfinished_files_on_signals();
    return run_with_large_stack(run_window_program, argc, argv);
}
