// Whether the run would mesh soundly without scaling, found out in a child
// process that leaves the caller's state, streams and signals as they were.
#include "run/unscaled_probe.h"

#include <csignal>
#include <cstdlib>

#include "base/stage_slots.h"
#include "base/workers.h"
#include "io/contour_file.h"
#include "store/elems.h"
#include "store/live_counts.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

class UnscaledProbe : public KiromTest {
protected:
    ScratchDir dir;

    // Reads a square of side s with the element size h at its corners.
    void read_square(const std::string& s, const std::string& h) {
        dir.write("c.dat", "1\n0\n4\n0 0 " + h + " 0\n" + s + " 0 " + h + " 0\nlin\n" + s + " " + s + " " +
                               h + " 0\nlin\n0 " + s + " " + h + " 0\nlin\nlin\n");
        InDirectory in(dir.dir());
        read_contour_file("c.dat");
    }
};

TEST_F(UnscaledProbe, TellsWhetherTheRunMeshesSoundlyAndLeavesTheCallerAsItWas) {
    struct Case {
        const char* side;
        const char* size;
        void (*finish_reading)();
        bool sound;
    };
    const Case cases[] = {
        {"0.01", "0.00125", do_nothing, true},
        // Error 7 when meshed as it is.
        {"0.001", "3.125e-05", do_nothing, false},
        // No element.
        {nullptr, nullptr, do_nothing, false},
        // An error message or a crash in the child.
        {"0.01", "0.00125", [] { report_error(Message::CorruptInputFile); }, false},
        {"0.01", "0.00125", [] { std::abort(); }, false},
    };
    for (const Case& c : cases) {
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        if (c.side) read_square(c.side, c.size);
        double corner = c.side ? node_pool.at(2).x : 0;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(unscaled_run_sound(c.finish_reading), c.sound) << (c.side ? c.side : "empty");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // The meshing happened in the child only.
        EXPECT_EQ(live_element_count, 0);
        EXPECT_EQ(element_pool.count(), 0);
        if (c.side) {
            EXPECT_EQ(node_pool.at(2).x, corner);
        }
    }
}

// The child has only the thread that forked: it must not wait for the
// pool's threads, started here by a first job.
TEST_F(UnscaledProbe, AnswersWithAPoolOfThreads) {
    set_worker_count(4);
    run_on_workers([](int) {});
    // Loops of more than 256 nodes: the split search runs on the workers.
    read_square("0.01", "0.000125");
    EXPECT_TRUE(unscaled_run_sound(do_nothing));
}

TEST_F(UnscaledProbe, AnInheritedIgnoreForChildSignalsDoesNotHideTheAnswer) {
    read_square("0.001", "3.125e-05");
    std::signal(SIGCHLD, SIG_IGN);
    EXPECT_FALSE(unscaled_run_sound(do_nothing));
    EXPECT_EQ(std::signal(SIGCHLD, SIG_DFL), SIG_IGN);
}

}  // namespace
