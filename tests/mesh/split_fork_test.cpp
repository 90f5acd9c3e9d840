// A loop meshed with forks on several workers leaves every record as
// meshing it in turn does, and a failure anywhere gives the loop back.
#include <atomic>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/stage_slots.h"
#include "base/workers.h"
#include "loop_fixture.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/split_fork.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "store/split_ranges.h"
#include "test_support.h"

namespace {

// Every field meshing sets, of every record in pool order, and the split
// ranges.
std::string records() {
    std::ostringstream out;
    auto bits = [](double v) {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    auto number_of = [](const Node* n) { return n ? n->number : 0; };
    node_pool.for_each([&](const Node& n) {
        out << 'n' << n.number << ' ' << bits(n.x) << ' ' << bits(n.y) << ' ' << bits(n.angle) << ' '
            << bits(n.area_term) << ' ' << bits(n.size) << ' ' << bits(n.weight) << ' ' << n.flags << ' '
            << n.degree << ' ' << number_of(n.prev) << ' ' << number_of(n.next) << " [";
        for (int32_t k = 0; k < n.element_count; ++k) out << n.elements[k]->number << ' ';
        out << "]\n";
    });
    element_pool.for_each([&](const Element& e) {
        out << 'e' << e.number << ' ' << bits(e.area2) << ' ' << e.domain << ' ' << e.flags;
        for (const Node* c : e.nodes) out << ' ' << number_of(c);
        out << '\n';
    });
    for (const SplitRange& r : split_ranges) out << 'r' << r.start << ' ' << r.end << '\n';
    return out.str();
}

struct Shape {
    const char* name;
    bool forks;  // false: mirrored all through
    std::vector<Point> vertices;
    std::vector<int> counts;
    double size;
    std::vector<double> sizes;
    bool reflex;
};

// Domains of a few thousand elements (ten thousand for the large square):
// graded, mirrored halves, reflex nodes.
const Shape SHAPES[] = {
    {"graded", true, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {60, 40, 20, 40}, 1.0, {0.5, 0.5, 1.5, 1.5}, false},
    {"square", false, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {20, 20, 20, 20}, 1.0, {}, false},
    // Its first halves are mirrored in several parts on several workers;
    // the smaller loops fork.
    {"large square", true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {100, 100, 100, 100}, 1.0, {}, false},
    {"L-shape", true, {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {40, 20, 20, 20, 20, 40}, 0.5, {}, true},
    {"C-shape",
     true,
     {{0, 0}, {20, 0}, {20, 5}, {5, 6}, {5, 9}, {20, 10}, {20, 15}, {0, 15}},
     {20, 5, 15, 5, 15, 5, 20, 15},
     1.0,
     {},
     true},
};

// Small enough for dozens of forks in these domains.
constexpr uint32_t FORK_MIN_NODES = 24;

class SplitFork : public KiromTest {
protected:
    void TearDown() override {
        set_fork_min_nodes(DEFAULT_FORK_MIN_NODES);
        set_line_edges_guess(DEFAULT_LINE_EDGES_GUESS);
        set_worker_count(1);
        KiromTest::TearDown();
    }

    // The loop of the shape, made anew in fresh pools.
    LoopTask fresh_loop(const Shape& s) {
        reset_program_state();
        loop = make_polygon(s.vertices, s.counts, s.size, s.sizes);
        return loop_task(loop[0]);
    }

    static void mesh(LoopTask& task, bool reflex) {
        if (reflex)
            stage_slots.mesh_loop_reflex(task);
        else
            stage_slots.mesh_loop(task);
    }

    // The records of meshing the shape in turn.
    std::string in_turn(const Shape& s) {
        LoopTask task = fresh_loop(s);
        set_worker_count(1);
        mesh(task, s.reflex);
        return records();
    }

    std::vector<Node*> loop;
};

// Fronts wait for the final degrees (guess -1), mesh on guesses that are
// mostly right (1), or on guesses nearly all wrong (0), which are thrown
// away for meshing again.
TEST_F(SplitFork, SameRecordsAsMeshingInTurn) {
    for (const Shape& s : SHAPES) {
        const std::string expected = in_turn(s);
        for (int32_t guess : {-1, 1, 0})
            for (int workers : {2, 3, 8}) {
                LoopTask task = fresh_loop(s);
                set_worker_count(workers);
                set_fork_min_nodes(FORK_MIN_NODES);
                set_line_edges_guess(guess);
                ASSERT_TRUE(mesh_with_forks(task.first, [&] { mesh(task, s.reflex); })) << s.name;
                EXPECT_EQ(forks_in_last_domain() > 0, s.forks) << s.name << " " << workers;
                EXPECT_TRUE(records() == expected)
                    << s.name << " on " << workers << " workers, guess " << guess;
                expect_valid_mesh(loop);
            }
    }
}

// Fails at the n-th loop of four nodes (mirror images are not among them)
// and at every one after it, on whichever worker meshes it: a failure on a
// guess thrown away must not hide one where it counts.
std::atomic<int> elements_left{0};
void failing_entry(LoopTask& task) {
    if (task.node_count == 4 && elements_left.fetch_sub(1) <= 1) throw ConsoleClosed{};
    convex_entry(task);
}

TEST_F(SplitFork, FailureAnywhereGivesTheLoopBack) {
    const Shape& s = SHAPES[0];
    const std::string expected = in_turn(s);
    const int elements = element_pool.count();
    for (int32_t guess : {1, 0}) {
        for (int failing_at : {1, elements / 4, elements / 2}) {
            LoopTask task = fresh_loop(s);
            const std::string before = records();
            set_worker_count(4);
            set_fork_min_nodes(FORK_MIN_NODES);
            set_line_edges_guess(guess);
            elements_left = failing_at;
            stage_slots.mesh_loop = failing_entry;
            EXPECT_FALSE(mesh_with_forks(task.first, [&] { mesh(task, false); })) << failing_at;
            EXPECT_EQ(forks_in_last_domain(), 0);
            EXPECT_FALSE(console_closed_on_this_thread());
            EXPECT_TRUE(records() == before) << "at element " << failing_at << ", guess " << guess;
            stage_slots.mesh_loop = convex_entry;
            set_worker_count(1);
            mesh(task, false);
            EXPECT_TRUE(records() == expected) << "at element " << failing_at << ", guess " << guess;
        }
    }
}

// A domain meshed apart that fails, as when another domain is meshed on the
// same worker next: what its forks held goes with it, and a loop meshed with
// forks afterwards on this thread starts with no unit of a fork of the
// failed one (the sanitizer build catches one that does).
TEST_F(SplitFork, FailedDomainLeavesNothingToTheNext) {
    const Shape& s = SHAPES[0];
    const std::string expected = in_turn(s);
    const int elements = element_pool.count();
    for (int failing_at : {1, elements / 2}) {
        LoopTask failing = fresh_loop(s);
        set_worker_count(4);
        set_fork_min_nodes(FORK_MIN_NODES);
        elements_left = failing_at;
        stage_slots.mesh_loop = failing_entry;
        EXPECT_ANY_THROW(run_with_forks([&] { mesh(failing, false); }, false)) << failing_at;
        stage_slots.mesh_loop = convex_entry;

        LoopTask task = fresh_loop(s);
        set_worker_count(4);
        set_fork_min_nodes(FORK_MIN_NODES);
        EXPECT_GT(run_with_forks([&] { mesh(task, false); }, false), 0) << failing_at;
        EXPECT_TRUE(records() == expected) << "after a failure at element " << failing_at;
        expect_valid_mesh(loop);
    }
}

}  // namespace
