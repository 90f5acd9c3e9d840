// The record of what the run is, as the end of reading takes it.
#include <string>
#include <vector>

#include "base/run_shape.h"
#include "base/stage_slots.h"
#include "contour_text.h"
#include "io/contour_file.h"
#include "io/parameter_file.h"
#include "run/domain_tasks.h"
#include "run/read_input.h"
#include "size/submesh_support.h"
#include "store/blocks.h"
#include "store/geometry_ops.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

void spare(Domain&) {}
void mesher(LoopTask&) {}
bool any_sides(const ContourSide&, const ContourSide&) { return true; }
double other_cross(const Point& p, const Point& q) { return default_cross(p, q); }
void other_output(const Node& n, double out[3]) { default_output_coordinates(n, out); }

constexpr OperationSet CROSS = operation_bit(offsetof(GeometryOps, cross));
constexpr OperationSet OUTPUT = operation_bit(offsetof(GeometryOps, output_coordinates));

using RunShapeTest = KiromTest;

TEST_F(RunShapeTest, ReadingRecordsTheChoicesAndWhatWasReplaced) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        void (*replace)();  // after the contours, before the end of reading
        bool submesh;
        Meshers meshers;
        bool statistics;
        bool domain_stages;
        bool sides_test_replaced;
        OperationSet replaced;
    };
    const Case cases[] = {
        {"defaults", {}, nullptr, false, Meshers::Standard, false, false, false, 0},
        {"NoSimmetry, Statistics, FixContours",
         {"NoSimmetry\n", "Statistics\n", "FixContours\n"}, nullptr, false, Meshers::NoSymmetry, true, false,
         false, 0},
        {"submesh", {"Submesh @\n"}, nullptr, true, Meshers::NoSymmetry, false, false, false, 0},
        {"submesh and a domain's cross", {"Submesh @\n"}, [] { domain_table[1].ops.cross = other_cross; },
         true, Meshers::NoSymmetry, false, false, false, CROSS},
        {"two domains' operations",
         {},
         [] {
             domain_table[0].ops.output_coordinates = other_output;
             domain_table[1].ops.cross = other_cross;
         },
         false, Meshers::Standard, false, false, false, CROSS | OUTPUT},
        {"mesher", {}, [] { stage_slots.mesh_loop_reflex = mesher; }, false, Meshers::Replaced, false, false,
         false, 0},
        {"spare stage", {}, [] { stage_slots.spare_before_post_hooks = spare; }, false, Meshers::Standard,
         false, true, false, 0},
        {"sides test", {}, [] { stage_slots.sides_equal = any_sides; }, false, Meshers::Standard, false, false,
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        ScratchDir dir;
        const std::string sub = dir.write(
            "plate.sub", submesh_text({{-1, -1, 0.5}, {3, -1, 0.5}, {3, 2, 0.5}, {-1, 2, 0.5}}, {{1, 2, 3}, {1, 3, 4}}));
        for (std::string line : c.lines) {
            if (const auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, sub);
            process_parameter_line(line.c_str());
        }
        read_contour_file(
            dir.write("c.dat", contour_text({rectangle(0, 0, 1, 1, 0.5), rectangle(1, 0, 2, 1, 0.5)})).c_str());
        if (c.replace) c.replace();
        finish_reading_input();
        EXPECT_EQ(run_shape.submesh, c.submesh);
        EXPECT_EQ(run_shape.meshers, c.meshers);
        EXPECT_EQ(run_shape.statistics, c.statistics);
        EXPECT_EQ(run_shape.domain_stages, c.domain_stages);
        EXPECT_EQ(run_shape.sides_test_replaced, c.sides_test_replaced);
        EXPECT_EQ(run_shape.replaced_operations, c.replaced);
    }
}

// Domains are meshed apart only in a run of the meshers alone on the
// default geometry.
TEST_F(RunShapeTest, AnyOtherShapeMeshesTheDomainsInTurn) {
    const struct {
        const char* name;
        void (*change)(RunShape& r);
    } cases[] = {
        {"submesh", [](RunShape& r) { r.submesh = true; }},
        {"meshers", [](RunShape& r) { r.meshers = Meshers::Replaced; }},
        {"domain stages", [](RunShape& r) { r.domain_stages = true; }},
        {"an operation", [](RunShape& r) { r.replaced_operations = OUTPUT; }},
    };
    Domain* d = new_domains(2);
    d[0].first = new_node();
    d[1].first = new_node();
    EXPECT_TRUE(domains_mesh_alone(2));
    run_shape.meshers = Meshers::NoSymmetry;
    EXPECT_TRUE(domains_mesh_alone(2));
    for (const auto& c : cases) {
        reset_run_shape();
        c.change(run_shape);
        EXPECT_FALSE(domains_mesh_alone(2)) << c.name;
    }
}

TEST_F(RunShapeTest, ResetGivesTheDefaultRun) {
    run_shape.statistics = true;
    run_shape.replaced_operations = CROSS;
    reset_program_state();
    EXPECT_FALSE(run_shape.statistics);
    EXPECT_EQ(run_shape.replaced_operations, 0u);
}

}  // namespace
