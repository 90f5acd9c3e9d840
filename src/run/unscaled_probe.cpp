// The probe that meshes unscaled geometry in a child process.
#include "run/unscaled_probe.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "base/error.h"
#include "base/key_wait.h"
#include "base/workers.h"
#include "draw/graphics.h"
#include "mesh/loop_partition.h"
#include "mesh/mesh_quality.h"
#include "run/driver.h"
#include "store/live_counts.h"

namespace {

constexpr int SOUND = 0;
constexpr int NOT_SOUND = 1;

// The exit code is ignored on purpose of the rule that any early stop counts as not sound, even
// one with code 0.
[[noreturn]] void end_probe(int) { _exit(NOT_SOUND); }

[[noreturn]] void run_probe(void (*finish_reading)()) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(NOT_SOUND);
    // As many threads as the run has (they start with the first job), so
    // that the probe takes no longer than the meshing it stands in for;
    // the mesh is the same for any count.
    const int workers = worker_count();
    forget_workers_after_fork();
    set_worker_count(workers);
    // The probes choose between the input as it is, scaled or with capped
    // sizes, as they did before the last resort split search: the run that
    // follows may still need it.
    allow_last_resort_split(false);
    set_exit_handler(end_probe);
    set_graphics(nullptr);
    skip_key_waits();
    finish_reading();
    prepare_drawn_geometry();
    prepare_domains();
    build_mesh();
    bool sound = live_element_count > 0 && measure_mesh_quality().invalid_elements == 0;
    _exit(sound ? SOUND : NOT_SOUND);
}

}  // namespace

bool unscaled_run_sound(void (*finish_reading)()) {
    // An inherited "ignore" for SIGCHLD would reap the child before its
    // status could be read.
    struct sigaction wanted = {}, previous = {};
    wanted.sa_handler = SIG_DFL;
    sigemptyset(&wanted.sa_mask);
    sigaction(SIGCHLD, &wanted, &previous);
    // run_probe never returns, so everything below runs in the parent only.
    pid_t child = fork();
    if (child == 0) run_probe(finish_reading);
    int status = 0;
    pid_t waited = -1;
    // A wait interrupted by a signal is repeated. Any other failure leaves waited at -1, which
    // gives the answer true below, just like a failed fork.
    if (child > 0)
        while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
    sigaction(SIGCHLD, &previous, nullptr);
    if (child < 0 || waited != child) return true;
    // A child ended by a signal has no exit status, so WIFEXITED is false and the answer is not
    // sound.
    return WIFEXITED(status) && WEXITSTATUS(status) == SOUND;
}
