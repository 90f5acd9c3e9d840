// The five benchmark domains, large enough that every piece of parallel work
// runs in parts (mirrored halves, forks, smoothing, numbering, file rows),
// give the same files and console text for every thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "contour_text.h"
#include "mesh_file_check.h"
#include "test_support.h"

namespace {

struct BenchDomain {
    const char* name;
    std::vector<DomainSpec> domains;
    double area;
    int holes;
};

// Every file in dir but the inputs, by name.
std::vector<std::pair<std::string, std::string>> written_files(const ScratchDir& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : files_in(dir.dir()))
        if (name != "c.dat" && name != "run.par") files.emplace_back(name, read_file(dir.path(name)));
    return files;
}

VertexSpec at(double x, double y, double size) { return {x, y, size, 0}; }

// The domains of bench/side_by_side.py at about 30,000 elements.
std::vector<BenchDomain> bench_domains() {
    std::vector<BenchDomain> all;
    const double s = 0.0058;
    all.push_back({"square", {rectangle(0, 0, 1, 1, s)}, 1, 0});
    const double l = 0.01;
    all.push_back({"L-shape",
                   {{{at(0, 0, l), at(2, 0, l), at(2, 1, l), at(1, 1, l), at(1, 2, l), at(0, 2, l)}, {}}},
                   3, 0});
    // Four domains between the square [-1,1]^2 and a hole of radius 0.5.
    const double p = 0.0104;
    const double c = 0.5 * std::sqrt(0.5);
    const double corner[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    const double hole[4][2] = {{c, -c}, {c, c}, {-c, c}, {-c, -c}};
    std::vector<DomainSpec> plate;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        plate.push_back({{at(hole[i][0], hole[i][1], p), at(corner[i][0], corner[i][1], p),
                          at(corner[j][0], corner[j][1], p), at(hole[j][0], hole[j][1], p)},
                         {"lin", "lin", "lin", "arc\n-0.5"}});
    }
    all.push_back({"plate with hole", plate, 4 - std::acos(-1.0) / 4, 1});
    const double g = 0.0365;
    all.push_back({"graded", {{{at(0, 0, g), at(4, 0, g / 10), at(4, 1, g / 10), at(0, 1, g)}, {}}}, 4, 0});
    std::vector<DomainSpec> grid;
    const double k = 0.0124;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto size = [&](int dx, int dy) { return k * (1 + (x + dx + y + dy) / 4.0); };
            grid.push_back({{at(x, y, size(0, 0)), at(x + 1, y, size(1, 0)), at(x + 1, y + 1, size(1, 1)),
                             at(x, y + 1, size(0, 1))},
                            {}});
        }
    all.push_back({"4x4 grid", grid, 16, 0});
    return all;
}

}  // namespace

TEST(ThreadCounts, BenchDomainsGiveTheSameBytesOnEveryThreadCount) {
    for (const BenchDomain& d : bench_domains()) {
        SCOPED_TRACE(d.name);
        ScratchDir dir;
        dir.write("c.dat", contour_text(d.domains));
        dir.write("run.par", "Contour c.dat\nNoDraw\nOutput m.inp\n");
        const BatchRun alone = run_batch(dir.dir(), {"-j", "1", "run.par"});
        ASSERT_EQ(alone.status, 0) << alone.err;
        const auto files = written_files(dir);
        const MeshFile m = parse_mesh(read_file(dir.path("m.inp")));
        EXPECT_GT(m.elements.size(), 20000u);
        EXPECT_NEAR(expect_conforming_mesh(m, d.holes), d.area, 1e-3 * d.area);
        for (const char* threads : {"2", "3", "4", "8", "15"}) {
            const BatchRun r = run_batch(dir.dir(), {"-j", threads, "run.par"});
            EXPECT_EQ(r.status, alone.status) << "-j " << threads;
            EXPECT_EQ(r.err, alone.err) << "-j " << threads;
            EXPECT_TRUE(written_files(dir) == files) << "-j " << threads;
        }
    }
}
