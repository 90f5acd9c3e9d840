// The mesher without a window: the same start-up, stages, console text and
// output files as the window program; ends with status 0 once the last stage
// has run.
#include "run/driver.h"
#include "run/error.h"
#include "run/large_stack.h"

static int run_batch(int argc, char** argv) {
    run_driver(argc, argv);
    first_display();
    return 0;
}

int main(int argc, char** argv) {
    int status = run_with_large_stack(run_batch, argc, argv);
    end_program(status);
}
