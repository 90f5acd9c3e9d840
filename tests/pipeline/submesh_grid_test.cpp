// Regular grid submeshes over the unit square, aligned with the contours or
// shifted by a fraction of a cell, under a square, an L-shape and a plate
// with a round hole: every run meshes. Among the sizes are grids on which
// the crossing-point walk went round a vertex for ever.
#include <cmath>
#include <cstdio>
#include <string>

#include "test_support.h"

namespace {

struct GridCase {
    const char* shape;
    int cells;     // cells along each side of the unit square
    double shift;  // of the grid, in cells; 0 aligns it with the square
};

std::string vertex(double x, double y) {
    char line[80];
    std::snprintf(line, sizeof line, "%.17g %.17g 0.1 0\n", x, y);
    return line;
}

std::string contour(const std::string& shape) {
    if (shape == "square")
        return "1\n0\n4\n" + vertex(0, 0) + vertex(1, 0) + "lin\n" + vertex(1, 1) + "lin\n" +
               vertex(0, 1) + "lin\nlin\n";
    if (shape == "lshape")
        return "1\n0\n6\n" + vertex(0, 0) + vertex(1, 0) + "lin\n" + vertex(1, 0.5) + "lin\n" +
               vertex(0.5, 0.5) + "lin\n" + vertex(0.5, 1) + "lin\n" + vertex(0, 1) +
               "lin\nlin\n";
    // Four quarters round a hole of radius 1/4 in the middle.
    double c = 0.25 / std::sqrt(2.0);
    const double hole[4][2] = {{0.5 + c, 0.5 - c}, {0.5 + c, 0.5 + c}, {0.5 - c, 0.5 + c},
                               {0.5 - c, 0.5 - c}};
    const double corner[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    std::string text = "4\n0\n";
    for (int q = 0; q < 4; ++q) {
        int r = (q + 1) % 4;
        text += "4\n" + vertex(hole[q][0], hole[q][1]) + vertex(corner[q][0], corner[q][1]) +
                "lin\n" + vertex(corner[r][0], corner[r][1]) + "lin\n" +
                vertex(hole[r][0], hole[r][1]) + "lin\narc\n-0.25\n";
    }
    return text;
}

// k x k cells over the unit square, or k + 1 shifted down and left by a
// fraction of a cell; each cell cut by its diagonal from the lower left.
std::string grid(int k, double shift) {
    int n = shift == 0 ? k : k + 1;
    int w = n + 1;
    std::string text = std::to_string(w * w) + "\n" + std::to_string(2 * n * n) + "\n";
    char line[128];
    for (int j = 0; j < w; ++j)
        for (int i = 0; i < w; ++i) {
            double x = (i - shift) / k, y = (j - shift) / k;
            std::snprintf(line, sizeof line, "%d %.17g %.17g %.17g\n", j * w + i + 1, x, y,
                          0.04 + 0.04 * x + 0.02 * y);
            text += line;
        }
    int t = 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int v = j * w + i + 1;
            std::snprintf(line, sizeof line, "%d %d %d %d\n%d %d %d %d\n", t, v, v + 1, v + w + 1,
                          t + 1, v, v + w + 1, v + w);
            text += line;
            t += 2;
        }
    return text;
}

std::vector<GridCase> cases() {
    std::vector<GridCase> all;
    for (const char* shape : {"square", "lshape", "hole"})
        for (int k : {2, 3, 8, 31, 100})
            for (double shift : {0.0, 0.37, 1e-7}) all.push_back({shape, k, shift});
    all.push_back({"square", 243, 0});
    all.push_back({"square", 243, 1e-7});
    all.push_back({"square", 348, 0.37});
    return all;
}

class SubmeshGrid : public KiromTest, public testing::WithParamInterface<GridCase> {};

}  // namespace

TEST_P(SubmeshGrid, Meshes) {
    const GridCase& g = GetParam();
    ScratchDir dir;
    dir.write("c.dat", contour(g.shape));
    dir.write("grid.sub", grid(g.cells, g.shift));
    dir.write("run.par", "Contour c.dat\nSubmesh grid.sub\nNoDraw\n");
    std::string err = run_pipeline_in(dir.dir(), "run.par");
    EXPECT_NE(err.find(".. Mesh valid for the finite element method.\n"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Grids, SubmeshGrid, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<GridCase>& info) {
                             const GridCase& g = info.param;
                             std::string shift = g.shift == 0      ? "aligned"
                                                 : g.shift < 1e-3 ? "nudged"
                                                                   : "shifted";
                             return std::string(g.shape) + "_" + std::to_string(g.cells) + "_" +
                                    shift;
                         });
