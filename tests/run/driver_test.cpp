// Order of the pipeline stages and drawing calls, hook lists and window set-up.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "base/key_wait.h"
#include "base/stage_slots.h"
#include "base/workers.h"
#include "mesh/loop_fixture.h"
#include "mesh/split_fork.h"
#include "recording_graphics.h"
#include "run/driver.h"
#include "store/blocks.h"
#include "store/nodes.h"
#include "test_support.h"
#include "viewer/status_line.h"

namespace {

// Also records the window-system calls the driver makes around the drawing.
class DriverGraphics : public RecordingGraphics {
public:
    void clear() override { calls.push_back("clear"); }
    void set_clear_colour(float r, float g, float b, float a) override {
        char text[96];
        std::snprintf(text, sizeof text, "clear colour %g %g %g %g", r, g, b, a);
        calls.push_back(text);
    }
    void init_display_mode(unsigned mode) override {
        calls.push_back("display mode " + std::to_string(mode));
    }
    void set_display_callback(void (*f)()) override {
        // A function pointer has no readable text, so the entry only says whether the callback is
        // the pipeline's.
        calls.push_back(f == run_pipeline_in_first_redraw ? "display pipeline" : "display other");
    }
    void set_viewer_callbacks(const ViewerCallbacks&) override { calls.push_back("viewer"); }
    void create_menu(void (*)(int)) override { calls.push_back("menu"); }
    void set_view(const ViewTransform& v) override {
        char text[160];
        std::snprintf(text, sizeof text, "view %g %g %g %g %g %g %g %g", v.scale_x, v.scale_y, v.left,
                      v.right, v.bottom, v.top, v.shift_x, v.shift_y);
        calls.push_back(text);
    }
};

// The stage lambdas capture nothing and reach the log of the running test through this pointer.
// SetUp points it at the fixture's own member, so a stage must not be called after that fixture is
// gone.
DriverGraphics* log_to = nullptr;

void note(const char* what) { log_to->calls.push_back(what); }

class Driver : public KiromTest {
protected:
    DriverGraphics g;
    void SetUp() override {
        KiromTest::SetUp();
        set_graphics(&g);
        log_to = &g;
    }
    void TearDown() override {
        // The backend is a member of the fixture and has to be withdrawn before it is destroyed.
        set_graphics(nullptr);
        KiromTest::TearDown();
    }

    // Every stage of the pipeline writes its name into the call log.
    void record_stages() {
        // The replaced stages only log and touch no node or domain, so tests that use them can do
        // without real geometry.
        stage_slots.stitch_sides = [] { note("stitch"); };
        stage_slots.cosmetics = [] { note("cosmetics"); };
        stage_slots.renumber = [] { note("renumber"); };
        stage_slots.smooth = [] { note("smooth"); };
        stage_slots.check_mesh = [] { note("check"); };
        stage_slots.dump_contours = [] { note("dump"); };
        stage_slots.write_mesh = [] { note("write"); };
        stage_slots.mesh_loop = [](LoopTask&) { note("mesh_loop"); };
        stage_slots.mesh_loop_reflex = [](LoopTask&) { note("mesh_loop_reflex"); };
        stage_slots.spare_after_mesh = [](Domain&) { note("spare after mesh"); };
        stage_slots.spare_before_post_hooks = [](Domain&) { note("spare before post hooks"); };
    }
};

using Calls = std::vector<std::string>;

// Renumber and smooth follow each other with no "finish" between them, as do check, dump and
// write. The window colours, viewer callbacks and menu come after the mesh is written, and the
// redisplay request is last.
const Calls GLOBAL_STAGES = {"finish", "stitch", "finish", "cosmetics", "finish", "renumber",
                             "smooth", "finish", "check", "dump", "write", "finish",
                             "clear colour 1 1 1 0", "colour 0 0 0", "viewer", "menu", "redisplay"};

TEST_F(Driver, FirstDisplayMeshesEachDomainThenRunsTheGlobalStagesInOrder) {
    record_stages();
    Domain* d = new_domains(2);
    for (int k = 0; k < 2; ++k) {
        Node* loop[4];
        for (Node*& n : loop) n = new_node();
        for (int i = 0; i < 4; ++i) {
            // Links the nodes into a closed ring in both directions; for i = 3 the remainder
            // brings the ring back to node 0.
            loop[i]->next = loop[(i + 1) % 4];
            loop[(i + 1) % 4]->prev = loop[i];
        }
        // One reflex node is enough to send the second domain to mesh_loop_reflex. It is the third
        // node of the loop, so looking at the first alone would miss it.
        if (k == 1) loop[2]->flags |= NODE_REFLEX;
        d[k].first = loop[0];
    }
    // No contour file is read here, so the number of domains has to be set by hand; the driver
    // takes it from this variable.
    pipeline_domain_count = 2;
    run_pipeline_in_first_redraw();
    // Each domain goes through its mesher and both spare stages, with a flush after each, before
    // the next domain starts.
    Calls expected = {"clear", "colour 0 0 0", "finish",
                      "mesh_loop", "flush", "spare after mesh", "flush",
                      "spare before post hooks", "flush",
                      "mesh_loop_reflex", "flush", "spare after mesh", "flush",
                      "spare before post hooks", "flush"};
    expected.insert(expected.end(), GLOBAL_STAGES.begin(), GLOBAL_STAGES.end());
    EXPECT_EQ(g.calls, expected);
}

TEST_F(Driver, WithoutDomainsTheGlobalStagesStillRun) {
    record_stages();
    run_pipeline_in_first_redraw();
    Calls expected = {"clear", "colour 0 0 0", "finish"};
    expected.insert(expected.end(), GLOBAL_STAGES.begin(), GLOBAL_STAGES.end());
    EXPECT_EQ(g.calls, expected);
}

TEST_F(Driver, WindowIsFittedToTheGeometryCreatedAndGivenTheInitialView) {
    ScratchDir dir;
    dir.write("strip.dat", "1\n0\n4\n0 0 1 0\n4 0 1 0\nlin\n4 1 1 0\nlin\n0 1 1 0\nlin\nlin\n");
    std::string par = dir.write("run.par", "Contour " + dir.path("strip.dat") + "\n");
    std::string program = "kirom";
    char* argv[] = {program.data(), par.data(), nullptr};
    testing::internal::CaptureStderr();
    run_driver(2, argv);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pipeline_domain_count, 1u);
    // The strip is 4 by 1, so a width of 720 gives a drawing height of 720 / 4 = 180, to which the
    // status bar is added. The view spans -2 to 2 and -0.5 to 0.5, and the shift by -2 and -0.5
    // brings the strip's centre (2, 0.5) to the origin. No clear is logged, because the pipeline
    // waits for the first redraw.
    EXPECT_EQ(g.calls, (Calls{"display mode 0", "window 10 10 720 " + std::to_string(180 + STATUS_BAR_HEIGHT) + " K I R O M - " + par,
                              "clear colour 1 1 1 0", "colour 0 0 0", "display pipeline",
                              "view 0.98 0.98 -2 2 -0.5 0.5 -2 -0.5"}));
}

// The window program's backend sees what meshing draws in the order it is
// drawn, so with a backend the domains and the parts of split loops are
// meshed in turn on any number of workers, NoDraw or not (mirrored elements
// are drawn under NoDraw too).
TEST_F(Driver, WithABackendMeshingIsDrawnInTurnOnEveryWorkerCount) {
    ScratchDir dir;
    dir.write("g.dat", "2\n0\n4\n0 0 0.1 1\n1 0 0.1 0\nlin\n1 1 0.1 0\nlin\n0 1 0.1 0\nlin\nlin\n"
                       "4\n1 0 0.1 0\n2 0 0.04 0\nlin\n2 1 0.04 0\nlin\n1 1 0.1 0\nlin\nlin\n");
    // Lowered so that these small loops are large enough to fork; at a higher threshold both
    // worker counts could take the same path and the comparison would prove little.
    set_fork_min_nodes(24);
    for (const char* draw : {"", "NoDraw\n"}) {
        dir.write("g.par", std::string("Contour g.dat\n") + draw);
        Calls drawn[2];
        for (int workers : {1, 8}) {
            reset_program_state();
            // Installed again after the reset, which does not keep the backend.
            set_graphics(&g);
            g.calls.clear();
            set_worker_count(workers);
            run_pipeline_in(dir.dir(), "g.par");
            drawn[workers > 1] = g.calls;
        }
        // Guards against two empty logs being found equal.
        EXPECT_GT(g.count("loop"), 0) << draw;
        // The end of the pipeline asks for one redisplay by itself, so only a count above one
        // shows split lines. *draw == 0 holds for the empty string, the pass with drawing on.
        EXPECT_EQ(g.count("redisplay") > 1, *draw == 0) << draw;  // split lines
        EXPECT_TRUE(drawn[1] == drawn[0]) << draw;
    }
    // The threshold is global and would otherwise carry over into later tests.
    set_fork_min_nodes(DEFAULT_FORK_MIN_NODES);
}

// Without a backend nothing drawn is seen: with drawing on, the two parts of
// a split loop mesh on the workers; with one, in turn.
TEST_F(Driver, OnlyABackendKeepsSplitLoopsMeshingInTurn) {
    ScratchDir dir;
    dir.write("g.dat", "1\n0\n4\n0 0 0.1 1\n1 0 0.04 0\nlin\n1 1 0.04 0\nlin\n0 1 0.1 0\nlin\nlin\n");
    dir.write("g.par", "Contour g.dat\n");
    set_fork_min_nodes(24);
    for (bool backend : {false, true}) {
        // The reset also drops the backend that SetUp installed, and the first pass depends on
        // that to run without one.
        reset_program_state();
        if (backend) set_graphics(&g);
        set_worker_count(8);
        run_pipeline_in(dir.dir(), "g.par");
        // The file and the eight workers are the same in both passes, so the backend alone decides
        // whether forks occur.
        EXPECT_EQ(forks_in_last_domain() > 0, !backend);
    }
    set_worker_count(1);
    set_fork_min_nodes(DEFAULT_FORK_MIN_NODES);
}

// Hooks take no arguments and return nothing, so they leave their trace in this global, which has
// to be cleared before each run that is checked.
std::vector<int> hook_order;
void hook_a() { hook_order.push_back(1); }
void hook_b() { hook_order.push_back(2); }
void hook_c() { hook_order.push_back(3); }

TEST_F(Driver, ContourLoopOfNoAreaEndsWithMessage7BeforeAnyMeshing) {
    // The elements of a loop add up to its area: a contour loop drawn
    // clockwise, or a bow tie whose two halves cancel, has no mesh whose
    // elements are all counter-clockwise.
    const std::vector<std::vector<LoopPoint>> loops = {
        {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},
    };
    for (const std::vector<LoopPoint>& points : loops) {
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        set_graphics(&g);
        skip_key_waits();
        record_stages();
        g.calls.clear();
        std::vector<Node*> loop = make_loop(points);
        Domain d{};
        d.first = loop[0];
        testing::internal::CaptureStderr();
        EXPECT_EQ(exit_status_of([&] { mesh_domain(d); }), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(" Error:     7 Message: There is no split line"), std::string::npos) << err;
        EXPECT_EQ(std::count(g.calls.begin(), g.calls.end(), "mesh_loop"), 0);
        EXPECT_EQ(std::count(g.calls.begin(), g.calls.end(), "mesh_loop_reflex"), 0);
    }
}

TEST_F(Driver, PreprocessHooksRunFromTheLastRegisteredAndHoldAtMost32) {
    hook_order.clear();
    EXPECT_EQ(register_preprocess_hook(hook_a), 0);
    EXPECT_EQ(register_preprocess_hook(hook_b), 0);
    EXPECT_EQ(register_preprocess_hook(hook_c), 0);
    run_preprocess_hooks();
    EXPECT_EQ(hook_order, (std::vector<int>{3, 2, 1}));

    // Three hooks are already registered, so these 29 fill the 32 places, and the next
    // registration returns 1.
    for (int i = 3; i < 32; ++i) EXPECT_EQ(register_preprocess_hook(hook_a), 0);
    EXPECT_EQ(register_preprocess_hook(hook_b), 1);
    hook_order.clear();
    run_preprocess_hooks();
    ASSERT_EQ(hook_order.size(), 32u);
    EXPECT_EQ(hook_order.front(), 1);  // the refused hook_b was not added
    EXPECT_EQ(hook_order.back(), 1);
}

}  // namespace
