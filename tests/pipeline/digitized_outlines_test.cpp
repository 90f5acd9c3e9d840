// Outlines with many more vertices than elements, as digitized from CAD or
// GIS: whatever the size asked for, from the vertex spacing to 50 times it,
// the run ends with a sound mesh of the drawn area.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pipeline/mesh_file_check.h"
#include "test_support.h"

namespace {

struct Outline {
    const char* kind;
    int vertices;
    double spacings;  // the size asked for, in mean vertex spacings
};

// The outline's vertices counter-clockwise: a gear r = 0.8 + 0.2 sin 12t,
// a five-petal flower, or a digitized curve (an ellipse with ripples and
// noise, its vertices unevenly spaced).
std::vector<std::pair<double, double>> outline_points(const Outline& o) {
    std::mt19937 random(static_cast<unsigned>(o.vertices));
    std::uniform_real_distribution<double> unit(0, 1);
    const std::string kind = o.kind;
    std::vector<double> t(o.vertices);
    double sum = 0;
    for (double& ti : t) {
        ti = sum;
        sum += kind == "digitized" ? 0.3 + 1.4 * unit(random) : 1.0;
    }
    std::vector<std::pair<double, double>> points;
    for (double ti : t) {
        double a = 2 * M_PI * ti / sum, r;
        if (kind == "gear")
            r = 0.8 + 0.2 * std::sin(12 * a);
        else if (kind == "flower")
            r = 1 + 0.3 * std::cos(5 * a);
        else
            r = 1 + 0.05 * std::sin(7 * a) + 0.004 * (unit(random) - 0.5);
        points.push_back({r * std::cos(a) * (kind == "digitized" ? 1.5 : 1.0), r * std::sin(a)});
    }
    return points;
}

class DigitizedOutlines : public testing::TestWithParam<Outline> {};

}  // namespace

TEST_P(DigitizedOutlines, MeshSoundlyAtAnySize) {
    const Outline& o = GetParam();
    const std::vector<std::pair<double, double>> p = outline_points(o);
    const size_t n = p.size();
    double perimeter = 0, area = 0;
    for (size_t i = 0; i < n; ++i) {
        auto [x0, y0] = p[i];
        auto [x1, y1] = p[(i + 1) % n];
        perimeter += std::hypot(x1 - x0, y1 - y0);
        area += (x0 * y1 - x1 * y0) / 2;
    }
    const double size = o.spacings * perimeter / static_cast<double>(n);
    std::string contour = "1\n0\n" + std::to_string(n) + "\n";
    char line[120];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g 0\n", p[i].first, p[i].second, size);
        contour += line;
        if (i > 0) contour += "lin\n";
    }
    contour += "lin\n";
    ScratchDir dir;
    dir.write("c.dat", contour);
    dir.write("run.par", "Contour c.dat\nNoDraw\nOutput m.inp\n");
    BatchRun r = run_batch(dir.dir(), {"-j", "2", "run.par"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(".. Mesh valid for the finite element method.\n"), std::string::npos) << r.err;
    MeshFile m = parse_mesh(read_file(dir.path("m.inp")));
    double meshed = expect_conforming_mesh(m, 0);
    EXPECT_NEAR(meshed, area, 1e-6 * area);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, DigitizedOutlines,
    // The first four: sizes 0.1, 0.05, 0.1 and 0.1, whose meshes as asked
    // have failing corners.
    testing::Values(Outline{"gear", 600, 5}, Outline{"gear", 1000, 4}, Outline{"gear", 1000, 8},
                    Outline{"gear", 1500, 12.5}, Outline{"gear", 100, 50}, Outline{"gear", 300, 1},
                    Outline{"flower", 200, 3}, Outline{"flower", 800, 50}, Outline{"flower", 2000, 10},
                    Outline{"digitized", 150, 20}, Outline{"digitized", 500, 5},
                    Outline{"digitized", 1200, 50}),
    [](const testing::TestParamInfo<Outline>& i) {
        return std::string(i.param.kind) + std::to_string(i.param.vertices) + "_at_" +
               std::to_string(static_cast<int>(i.param.spacings)) + "_spacings";
    });
