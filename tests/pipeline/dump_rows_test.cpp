// The dump files of stitched grids of domains, checked row by row against
// the mesh file and the geometry.
#include <cstdint>
#include <map>
#include <ostream>
#include <random>

#include "dump_rows_check.h"
#include "test_support.h"

namespace {

// The unit square with lower left corner (i, j), counter-clockwise from
// there, with a size and a code for each corner.
DomainSpec square(int i, int j, const double (&sizes)[4], const int (&codes)[4]) {
    const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
    DomainSpec d;
    for (int k = 0; k < 4; ++k) d.vertices.push_back({double(corner[k][0]), double(corner[k][1]), sizes[k], codes[k]});
    return d;
}

struct Outcome {
    bool written;  // the run ended with status 0 and wrote its mesh file
    std::vector<std::string> faults;
};

// Meshes the domains with kirom-batch and checks its dump files.
Outcome mesh_and_check(const std::vector<DomainSpec>& domains, const std::string& option) {
    ScratchDir dir;
    dir.write("c.dat", contour_text(domains));
    dir.write("run.par", "Contour c.dat\n" + option + "Output m.inp\n");
    BatchRun run = run_batch(dir.dir(), {"run.par"});
    std::string mesh = read_file(dir.path("m.inp"));
    if (run.status != 0 || mesh.empty()) return {false, {}};
    int max_code = 0;
    for (const DomainSpec& d : domains)
        for (const VertexSpec& v : d.vertices) max_code = std::max(max_code, v.code);
    std::vector<std::string> dumps;
    for (int c = 1; c <= max_code; ++c) dumps.push_back(read_file(dir.path("contour_" + std::to_string(c) + ".dat")));
    return {true, dump_row_faults(domains, option == "FixContours\n", mesh, dumps)};
}

struct Fixture {
    const char* name;
    std::vector<DomainSpec> domains;
};

// Four squares around (1, 1), each giving it another code: the first file's
// chain and the second file's first chain went on from the enclosed vertex
// into the former shared sides.
const Fixture four_codes_around_a_vertex{
    "four_codes_around_a_vertex",
    {square(0, 0, {0.1621, 0.2747, 0.1205, 0.2313}, {1, 1, 2, 2}),
     square(0, 1, {0.2313, 0.1205, 0.1295, 0.1412}, {2, 0, 3, 2}),
     square(1, 0, {0.2747, 0.2054, 0.2911, 0.1205}, {3, 0, 2, 2}),
     square(1, 1, {0.1205, 0.2911, 0.3362, 0.1295}, {3, 0, 3, 0})}};

// Three squares share (1, 1), which stays on the boundary, with three sizes
// there: a chain went on through a shared side to a node that cosmetics
// had removed, and named it by its stale number.
const Fixture three_sizes_at_a_vertex{
    "three_sizes_at_a_vertex",
    {square(0, 1, {0.125, 0.497, 0.337, 0.087}, {0, 2, 2, 0}),
     square(1, 1, {0.239, 0.123, 0.322, 0.240}, {2, 1, 2, 0}),
     square(1, 0, {0.951, 1.447, 0.205, 0.102}, {2, 1, 0, 1})}};

// Two squares below a five-sided domain: (1, 1) is enclosed by the stitching.
const Fixture squares_below_a_pentagon{
    "squares_below_a_pentagon",
    {square(0, 0, {0.5, 0.5, 0.5, 0.5}, {1, 1, 1, 1}), square(1, 0, {0.5, 0.5, 0.5, 0.5}, {1, 1, 1, 1}),
     DomainSpec{{{0, 1, 0.5, 1}, {1, 1, 0.5, 1}, {2, 1, 0.5, 1}, {2, 2, 0.5, 1}, {0, 2, 0.5, 1}}, {}}}};

void PrintTo(const Fixture& f, std::ostream* out) { *out << f.name; }

// A square in the corner of an L-shaped domain: two domains only, and the
// square's corner (1, 1) is enclosed; its code 2 is on no boundary.
const Fixture two_domains_enclose_a_vertex{
    "two_domains_enclose_a_vertex",
    {square(0, 0, {0.2, 0.2, 0.12, 0.2}, {1, 1, 2, 1}),
     DomainSpec{{{1, 0, 0.2, 1}, {2, 0, 0.2, 1}, {2, 2, 0.35, 1}, {0, 2, 0.2, 1}, {0, 1, 0.2, 3}, {1, 1, 0.12, 3}},
                {}}}};

class DumpRowsOfFixture : public KiromTest, public testing::WithParamInterface<Fixture> {};

TEST_P(DumpRowsOfFixture, NameBoundaryNodesOfTheirCodeAsTheMeshFileDoes) {
    for (const char* option : {"", "QuietContours\n", "NoSmooth\n"}) {
        SCOPED_TRACE(option);
        Outcome outcome = mesh_and_check(GetParam().domains, option);
        ASSERT_TRUE(outcome.written);
        EXPECT_EQ(outcome.faults, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, DumpRowsOfFixture,
                         testing::Values(four_codes_around_a_vertex, three_sizes_at_a_vertex,
                                         squares_below_a_pentagon, two_domains_enclose_a_vertex),
                         [](const testing::TestParamInfo<Fixture>& i) { return std::string(i.param.name); });

// n x n unit squares (with the cell at (1, 0) left out when `gap`), a random
// code from 0 to 3 for every vertex of every domain, and a random size for
// every vertex; with `sizes_per_domain` about half the domains at each
// vertex ask for a size of their own.
std::vector<DomainSpec> random_grid(int n, bool gap, bool sizes_per_domain, std::mt19937& rng) {
    auto size = [&] { return 0.1 + double(rng() % 2500) / 10000; };
    std::map<std::pair<int, int>, double> vertex_size;
    std::vector<DomainSpec> grid;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (gap && i == 1 && j == 0) continue;
            const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            double sizes[4];
            int codes[4];
            for (int k = 0; k < 4; ++k) {
                auto at = vertex_size.try_emplace({corner[k][0], corner[k][1]}, size()).first;
                sizes[k] = sizes_per_domain && rng() % 2 ? size() : at->second;
                codes[k] = static_cast<int>(rng() % 4);
            }
            grid.push_back(square(i, j, sizes, codes));
        }
    return grid;
}

struct GridRuns {
    const char* name;
    const char* option;
    bool sizes_per_domain;
};

void PrintTo(const GridRuns& r, std::ostream* out) { *out << r.name; }

class DumpRowsOfRandomGrids : public KiromTest, public testing::WithParamInterface<GridRuns> {};

TEST_P(DumpRowsOfRandomGrids, NameBoundaryNodesOfTheirCodeAsTheMeshFileDoes) {
    const GridRuns& runs = GetParam();
    std::mt19937 rng(18);
    int checked = 0, tried = 0;
    for (int n : {2, 3})
        for (bool gap : {false, true})
            for (int k = 0; k < 8; ++k) {
                std::vector<DomainSpec> grid = random_grid(n, gap, runs.sizes_per_domain, rng);
                SCOPED_TRACE(contour_text(grid));
                Outcome outcome = mesh_and_check(grid, runs.option);
                tried += 1;
                if (!outcome.written) continue;
                checked += 1;
                EXPECT_EQ(outcome.faults, std::vector<std::string>{});
            }
    // Unequal sizes at a shared vertex place the two rows of a shared side
    // apart, and many such grids cannot be meshed; equal sizes always can.
    EXPECT_GE(checked, runs.sizes_per_domain ? tried / 5 : tried);
}

INSTANTIATE_TEST_SUITE_P(Options, DumpRowsOfRandomGrids,
                         testing::Values(GridRuns{"stitched", "", false}, GridRuns{"quiet", "QuietContours\n", false},
                                         GridRuns{"unshared", "FixContours\n", false},
                                         GridRuns{"stitched_sizes_apart", "", true},
                                         GridRuns{"quiet_sizes_apart", "QuietContours\n", true},
                                         GridRuns{"unshared_sizes_apart", "FixContours\n", true}),
                         [](const testing::TestParamInfo<GridRuns>& i) { return std::string(i.param.name); });

}  // namespace
