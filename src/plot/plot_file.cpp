// Opening and closing plot files, and the reset of the whole library.
#include <cstdio>

#include "base/console.h"
#include "base/error.h"
#include "plot/plot_path.h"
#include "plot/plot_pen.h"
#include "plot/plot_prolog.h"
#include "plot/plot_transform.h"
#include "plot/plot_writer.h"
#include "plot/plotlib.h"

namespace {

// Begins and ends a plot file. plot_open writes the prolog and loads the colour table that
// plot_colour reads; a failed open is reported but does not stop these steps.
constexpr int POSTSCRIPT = 4;

}  // namespace

int plot_open(int driver, int unit, const char* name) {
    if (!open_plot_file(unit, name)) {
        console_output_printf("vexil: ERROR: could not open output file %s for writing\n", name);
    }
    reset_path_points();
    if (driver != POSTSCRIPT && driver != -POSTSCRIPT) {
        console_output_printf("vexil: ERROR: UNKNOWN driver selected, number %d \nvexil: STOPPING\n", driver);
        end_program(-1);
    }
    write_prolog(driver == -POSTSCRIPT);
    load_plot_colours();
    return 1;
}

int plot_close() {
    // Strokes what is left of the path, emits the page, and undoes the gsave at the head of the
    // prolog, all while the file is still open.
    write_compressed_line("s showpage Gr");
    close_plot_file();
    return 1;
}

void reset_plot_library() {
    reset_plot_writer();
    reset_plot_transforms();
    reset_plot_path();
    reset_plot_pen();
}
