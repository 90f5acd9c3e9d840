// The window program: the pipeline runs in the first redraw of its window,
// which then becomes the viewer.
#include <GL/freeglut.h>

#include "gl_graphics.h"
#include "run/driver.h"
#include "run/large_stack.h"
#include "viewer/graphics.h"

static int run_window_program(int argc, char** argv) {
    static GlGraphics gl;
    set_graphics(&gl);
    glutInit(&argc, argv);
    run_driver(argc, argv);
    glutMainLoop();
    return 0;
}

int main(int argc, char** argv) { return run_with_large_stack(run_window_program, argc, argv); }
