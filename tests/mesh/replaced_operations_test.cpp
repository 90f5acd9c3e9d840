// A replaced geometry operation takes the split search and its visibility
// test off their inlined and parallel paths: the replacement is called, on
// the searching thread only, and where it computes what the default does
// the search chooses the default run's chord.
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "base/workers.h"
#include "loop_fixture.h"
#include "mesh/split_search.h"
#include "store/geometry_ops.h"
#include "test_support.h"

namespace {

std::atomic<int> calls{0};
std::atomic<int> calls_elsewhere{0};
std::thread::id searching;

void called() {
    calls.fetch_add(1);
    if (std::this_thread::get_id() != searching) calls_elsewhere.fetch_add(1);
}

struct Replacement {
    const char* name;
    void (*install)(GeometryOps& ops);
};

// Each operation the search or the visibility test calls, replaced by a
// counting copy of the default.
const Replacement REPLACEMENTS[] = {
    {"line_length",
     [](GeometryOps& o) {
         o.line_length = [](Segment& s) {
             called();
             return default_line_length(s);
         };
     }},
    {"line_element_count",
     [](GeometryOps& o) {
         o.line_element_count = [](const Segment& s) {
             called();
             return default_line_element_count(s);
         };
     }},
    {"points_coincide",
     [](GeometryOps& o) {
         o.points_coincide = [](const Point& p, const Point& q) {
             called();
             return default_points_coincide(p, q);
         };
     }},
    {"cross",
     [](GeometryOps& o) {
         o.cross = [](const Point& p, const Point& q) {
             called();
             return default_cross(p, q);
         };
     }},
    {"angle_at",
     [](GeometryOps& o) {
         o.angle_at = [](const Point& p, const Point& c, const Point& q) {
             called();
             return default_angle_at(p, c, q);
         };
     }},
    {"distance_to_line",
     [](GeometryOps& o) {
         o.distance_to_line = [](const Point& p, const Point& q, const Point& r) {
             called();
             return default_distance_to_line(p, q, r);
         };
     }},
};

using ReplacedOperations = KiromTest;

TEST_F(ReplacedOperations, SearchCallsTheReplacementOnItsOwnThreadAndChoosesTheSameChord) {
    // Large enough for rows on the workers with the defaults; a notch makes
    // the visibility test reject chords.
    std::vector<Node*> loop = make_polygon({{0, 0}, {8, 0}, {8, 2}, {4, 1}, {0, 2}}, {100, 25, 60, 60, 25}, 0.08);
    ASSERT_GE(loop.size(), 256u);
    const LoopTask task = loop_task(loop[0]);
    set_worker_count(8);
    searching = std::this_thread::get_id();
    SplitLine expected{};
    ASSERT_TRUE(find_split_line(task, WEIGHTS_DEFAULT, true, expected));
    for (const Replacement& r : REPLACEMENTS) {
        SCOPED_TRACE(r.name);
        current_ops = default_geometry_ops();
        r.install(current_ops);
        calls = 0;
        calls_elsewhere = 0;
        SplitLine line{};
        ASSERT_TRUE(find_split_line(task, WEIGHTS_DEFAULT, true, line));
        EXPECT_EQ(std::memcmp(&line, &expected, sizeof line), 0);
        EXPECT_GT(calls.load(), 0);
        EXPECT_EQ(calls_elsewhere.load(), 0);
    }
    current_ops = default_geometry_ops();
    set_worker_count(1);
}

// Any entry of the table but the side subdivisions, one added later too,
// is no longer the plane geometry once it differs from the default.
TEST_F(ReplacedOperations, EveryOperationButTheSideSubdivisionsLeavesThePlaneGeometry) {
    constexpr std::size_t SIZE = sizeof(void (*)());
    const GeometryOps defaults = default_geometry_ops();
    for (std::size_t k = 0; k < OPERATION_COUNT; ++k) {
        GeometryOps ops = defaults;
        // Another entry's pointer: never called, only compared.
        std::memcpy(reinterpret_cast<unsigned char*>(&ops) + k * SIZE,
                    reinterpret_cast<const unsigned char*>(&defaults) + (k + 1) % OPERATION_COUNT * SIZE, SIZE);
        EXPECT_EQ(operations_differing(ops, defaults), OperationSet{1} << k) << k;
        EXPECT_EQ(plane_geometry(ops), ((OperationSet{1} << k) & SIDE_SUBDIVISION) != 0) << k;
    }
}

}  // namespace
