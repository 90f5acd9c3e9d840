// The loops as drawn, checked before meshing: every fault ends the run with
// error 9 and a line naming it; a vertex meeting another domain's side
// splits that side, and the mesh conforms there.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "base/error.h"
#include "kirom/kirom.h"
#include "run/driver.h"
#include "store/elems.h"
#include "test_support.h"

namespace {

struct Outcome {
    int status;
    std::string detail;  // the line after the catalogue message
    std::string console;
};

// Runs the pipeline on the contour text as c.dat.
Outcome run_contour(const std::string& contour) {
    ScratchDir dir;
    dir.write("c.dat", contour);
    dir.write("run.par", "Contour c.dat\nNoDraw\n");
    InDirectory in(dir.dir());
    std::string program = "kirom-batch", argument = "run.par";
    char* argv[] = {program.data(), argument.data(), nullptr};
    testing::internal::CaptureStderr();
    int status = exit_status_of([&] {
        run_driver(2, argv);
        run_pipeline_in_first_redraw();
        end_program(0);
    });
    std::string console = testing::internal::GetCapturedStderr();
    return {status, status == 0 ? "" : last_reported_error().detail, console};
}

// One domain per entry: "x y" points, every size 0.25 and code 0; a side
// is straight unless its radius follows the point in brackets: "x y [r]".
std::string loops(const std::vector<std::vector<std::string>>& domains) {
    std::string text = std::to_string(domains.size()) + "\n0\n";
    for (const auto& d : domains) {
        text += std::to_string(d.size()) + "\n";
        std::vector<std::string> kinds;
        for (const std::string& v : d) {
            std::size_t bracket = v.find('[');
            std::string point = v.substr(0, bracket);
            text += point + " 0.25 0\n";
            kinds.push_back(bracket == std::string::npos ? "lin\n"
                                                         : "arc\n" + v.substr(bracket + 1, v.find(']') - bracket - 1) + "\n");
            if (kinds.size() > 1) text += kinds[kinds.size() - 2];
        }
        text += kinds.back();
    }
    return text;
}

const std::vector<std::string> UNIT_SQUARE = {"0 0", "1 0", "1 1", "0 1"};

}  // namespace

using DrawnGeometry = KiromTest;

TEST_F(DrawnGeometry, EveryFaultIsErrorNineWithALineNamingIt) {
    const struct {
        const char* name;
        std::string contour;
        std::string line;
    } cases[] = {
        {"bow tie", loops({{"0 0", "1 1", "1 0", "0 1"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 crosses side from vertex 2 to vertex 3 at (0.5, 0.5)"},
        {"vertex on a side of its loop", loops({{"0 0", "2 0", "2 2", "1 0", "0 2"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 touches side from vertex 3 to vertex 4 at (1, 0)"},
        {"loop through one point twice", loops({{"0 0", "1 1", "2 0", "2 2", "1 1", "0 2"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 touches side from vertex 4 to vertex 5 at (1, 1)"},
        {"side back along the one before", loops({{"0 0", "2 0", "1 0", "0 1"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 touches side from vertex 2 to vertex 3 at (1, 0)"},
        {"two squares overlapping", loops({{"0 0", "2 0", "2 2", "0 2"}, {"1 1", "3 1", "3 3", "1 3"}}),
         "line 7: domain 1, side from vertex 2 to vertex 3 crosses domain 2, side from vertex 3 to vertex 0 at (1, 2)"},
        {"loops crossing only at vertices", loops({UNIT_SQUARE, {"1 1", "0.5 0.5", "0 1", "0.5 2"}}),
         "line 7: domain 1, side from vertex 2 to vertex 3 crosses domain 2, side from vertex 0 to vertex 1 at (1, 1)"},
        {"side through another loop's corner",
         loops({UNIT_SQUARE, {"0.5 0.5", "1.5 1.5", "0 1"}}),
         "line 7: domain 1, side from vertex 2 to vertex 3 crosses domain 2, side from vertex 0 to vertex 1 at (1, 1)"},
        {"second file domain crossing the first",
         loops({UNIT_SQUARE, {"0.5 -1", "0.6 -1", "0.6 2", "0.5 2"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 crosses domain 2, side from vertex 3 to vertex 0 at (0.5, 0)"},
        {"zero length side", loops({{"0 0", "1 0", "1 0", "0 1"}}),
         "line 5: domain 1, side from vertex 1 to vertex 2 has zero length at (1, 0)"},
        {"closing side of zero length", loops({{"0 0", "1 0", "1 1", "0 0"}}),
         "line 9: domain 1, side from vertex 3 to vertex 0 has zero length at (0, 0)"},
        {"one vertex", "1\n0\n1\n0 0 0.25 0\nlin\n",
         "line 4: domain 1 has one vertex: a loop needs three, or two joined by an arc"},
        {"two straight sides", loops({UNIT_SQUARE, {"3 0", "4 0"}}),
         "line 13: domain 2 has two vertices joined by two straight sides, which enclose no area"},
        {"lens of one arc twice (G4)", loops({{"6.5 0 [1]", "7 0 [-1]"}, {"5.5 5", "6.5 5", "6.5 5.5", "5.5 5.5"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 runs along side from vertex 1 to vertex 0 at (6.75, "
         "-0.0317542)"},
        {"arc crossing where its chord does not", loops({{"0 0 [0.5]", "1 0", "1 1", "0 1"}, {"0 -1", "1 -1", "1 -0.2", "0 -0.2"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 crosses domain 2, side from vertex 2 to vertex 3 at "
         "(0.0417424, -0.2)"},
        {"two circles crossing", loops({{"-1 0 [1]", "1 0 [1]"}, {"0.5 0 [1]", "2.5 0 [1]"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 crosses domain 2, side from vertex 0 to vertex 1 at "
         "(0.75, -0.661438)"},
        {"two circles touching", loops({{"0 -1 [1]", "0 1 [1]"}, {"2 -1 [1]", "2 1 [1]"}}),
         "line 4: domain 1, side from vertex 0 to vertex 1 touches domain 2, side from vertex 1 to vertex 0 at (1, 0)"},
        {"code above 255", "1\n0\n3\n0 0 0.25 0\n1 0 0.25 300\nlin\n0 1 0.25 0\nlin\nlin\n",
         "line 5: code 300 is outside 0 to 255"},
        {"negative code", "1\n0\n3\n0 0 0.25 0\n1 0 0.25 0\nlin\n0 1 0.25 -1\nlin\nlin\n",
         "line 7: code -1 is outside 0 to 255"},
    };
    for (const auto& c : cases) {
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        Outcome o = run_contour(c.contour);
        EXPECT_EQ(o.status, 1) << c.name;
        EXPECT_EQ(last_reported_error().code, 9) << c.name;
        EXPECT_EQ(o.detail, "  in \"c.dat\", " + c.line) << c.name << "\n" << c.contour;
    }
}

TEST_F(DrawnGeometry, SharedSidesVerticesAndArcsAreSound) {
    const struct {
        const char* name;
        std::string contour;
    } cases[] = {
        {"two squares sharing a side", loops({UNIT_SQUARE, {"1 0", "2 0", "2 1", "1 1"}})},
        {"two squares touching at a corner", loops({UNIT_SQUARE, {"1 1", "2 1", "2 2", "1 2"}})},
        {"circle of two arcs", loops({{"-1 0 [1]", "1 0 [1]"}})},
        {"half disc", loops({{"-1 0", "1 0 [1]"}})},
        {"lens of two arcs", loops({{"0 0 [1]", "1 0 [1]"}})},
        {"arc shared with a square", loops({{"0 0", "1 0 [1.2]", "0 1"}, {"1 0", "1.5 1", "0 1 [-1.2]"}})},
        {"triangle tip on a shared corner", loops({UNIT_SQUARE, {"1 0", "2 0", "2 1", "1 1"}, {"1 1", "1.5 2", "0.5 2"}})},
    };
    for (const auto& c : cases) {
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        Outcome o = run_contour(c.contour);
        EXPECT_EQ(o.status, 0) << c.name << o.console;
        EXPECT_NE(o.console.find(".. Mesh valid"), std::string::npos) << c.name << o.console;
        EXPECT_EQ(o.console.find(" split at "), std::string::npos) << c.name << o.console;
    }
}

namespace {

// The loops with every coordinate and radius times factor.
std::vector<std::vector<std::string>> scaled(const std::vector<std::vector<std::string>>& domains, double factor) {
    std::vector<std::vector<std::string>> out;
    for (const auto& d : domains) {
        out.emplace_back();
        for (const std::string& v : d) {
            double x = 0, y = 0, r = 0;
            char text[96];
            if (std::sscanf(v.c_str(), "%lf %lf [%lf]", &x, &y, &r) == 3)
                std::snprintf(text, sizeof text, "%.17g %.17g [%.17g]", x * factor, y * factor, r * factor);
            else
                std::snprintf(text, sizeof text, "%.17g %.17g", x * factor, y * factor);
            out.back().push_back(text);
        }
    }
    return out;
}

std::vector<std::string> reversed(std::vector<std::string> loop) {
    std::reverse(loop.begin(), loop.end());
    return loop;
}

}  // namespace

TEST_F(DrawnGeometry, DomainsOnTopOfEachOtherAreRefused) {
    const std::vector<std::string> rectangle = {"0 0", "2 0", "2 1", "0 1"};
    const std::vector<std::string> big = {"0 0", "2 0", "2 2", "0 2"};
    const std::vector<std::string> plate = {"0 0", "4 0", "4 4", "0 4"};
    const std::vector<std::string> disc = {"-1 0 [1]", "1 0 [1]"};
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> domains;
        const char* line;  // the line after the catalogue message, if checked
    } cases[] = {
        {"two equal squares", {UNIT_SQUARE, UNIT_SQUARE}, "line 13: domain 2 overlaps domain 1 at (0.5, 0)"},
        {"a square on a rectangle's half", {UNIT_SQUARE, rectangle}, "line 5: domain 1 overlaps domain 2 at (1, 0.5)"},
        {"a square in a square's corner", {big, UNIT_SQUARE}, "line 14: domain 2 overlaps domain 1 at (1, 0.5)"},
        {"the corner square first", {UNIT_SQUARE, big}, "line 5: domain 1 overlaps domain 2 at (1, 0.5)"},
        {"ten equal squares", std::vector<std::vector<std::string>>(10, UNIT_SQUARE), nullptr},
        {"a square and its clockwise copy", {UNIT_SQUARE, reversed(UNIT_SQUARE)}, nullptr},
        {"a clockwise rectangle on a square", {UNIT_SQUARE, reversed(rectangle)}, nullptr},
        {"both clockwise in a corner", {reversed(big), reversed(UNIT_SQUARE)}, nullptr},
        {"a triangle inside touching at a vertex", {plate, {"2 0", "3 1", "1 1"}}, nullptr},
        {"a clockwise triangle inside touching at a vertex", {plate, {"2 0", "1 1", "3 1"}}, nullptr},
        {"a square inside touching along a side", {plate, {"0 1", "1 1", "1 2", "0 2"}}, nullptr},
        {"a square inside sharing a corner", {plate, {"0 0", "1 0", "1 1", "0 1"}}, nullptr},
        {"two equal discs", {disc, disc}, nullptr},
        {"a disc and its clockwise copy", {disc, {"1 0 [-1]", "-1 0 [-1]"}}, nullptr},
        {"a half disc on a disc", {disc, {"-1 0", "1 0 [1]"}}, nullptr},
        {"a disc inside touching at a vertex", {big, {"1 0 [0.5]", "1 1 [0.5]"}}, nullptr},
        {"a square in a disc touching it", {disc, {"0 1", "-0.5 0.5", "0 0", "0.5 0.5"}}, nullptr},
    };
    for (const auto& c : cases)
        for (double factor : {1.0, 1e-6, 1e6}) {
            reset_program_state();
            set_exit_handler([](int status) { throw ProgramExit{status}; });
            std::string contour = loops(factor == 1 ? c.domains : scaled(c.domains, factor));
            Outcome o = run_contour(contour);
            EXPECT_EQ(o.status, 1) << c.name << " at " << factor << "\n" << o.console;
            EXPECT_EQ(last_reported_error().code, 9) << c.name << " at " << factor;
            EXPECT_NE(o.detail.find(" overlaps domain "), std::string::npos) << c.name << " at " << factor << ": " << o.detail;
            if (c.line && factor == 1) {
                EXPECT_EQ(o.detail, std::string("  in \"c.dat\", ") + c.line) << c.name;
            }
        }
}

// Neighbours that touch, holes and inclusions strictly inside, and loops in
// holes mesh as they did.
TEST_F(DrawnGeometry, NeighboursHolesAndInclusionsAreNoOverlap) {
    const std::vector<std::string> plate = {"0 0", "4 0", "4 4", "0 4"};
    const std::vector<std::string> inner = {"1 1", "3 1", "3 3", "1 3"};
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> domains;
    } cases[] = {
        {"a grid of four squares",
         {UNIT_SQUARE, {"1 0", "2 0", "2 1", "1 1"}, {"0 1", "1 1", "1 2", "0 2"}, {"1 1", "2 1", "2 2", "1 2"}}},
        {"a clockwise neighbour", {UNIT_SQUARE, reversed({"1 0", "2 0", "2 1", "1 1"})}},
        {"a rectangle under two squares", {{"0 0", "2 0", "2 1", "0 1"}, {"0 1", "1 1", "1 2", "0 2"}, {"1 1", "2 1", "2 2", "1 2"}}},
        {"a square on half a rectangle's side", {{"0 0", "2 0", "2 1", "0 1"}, {"0 1", "1 1", "1 2", "0 2"}}},
        {"a hole", {plate, reversed(inner)}},
        {"an inclusion", {plate, inner}},
        {"an inclusion holding a hole", {plate, inner, reversed({"1.5 1.5", "2.5 1.5", "2.5 2.5", "1.5 2.5"})}},
        {"a plate in a hole", {plate, reversed(inner), {"1.5 1.5", "2.5 1.5", "2.5 2.5", "1.5 2.5"}}},
        {"a disc inside a square", {{"-2 -2", "2 -2", "2 2", "-2 2"}, {"-1 0 [1]", "1 0 [1]"}}},
        // Bulging 1.25e-7 into its neighbour: taken as its chord.
        {"a shared side drawn as a nearly flat arc", {{"0 0", "1 0 [1e6]", "1 1", "0 1"}, {"1 0", "2 0", "2 1", "1 1"}}},
    };
    for (const auto& c : cases) {
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        Outcome o = run_contour(loops(c.domains));
        EXPECT_EQ(o.status, 0) << c.name << "\n" << o.console;
        EXPECT_NE(o.console.find(".. Mesh valid"), std::string::npos) << c.name << "\n" << o.console;
    }
}

namespace {

// Faults of the mesh judged from its elements alone: a corner whose cross
// product is not positive, an edge used twice the same way, an edge used
// once that is not on the drawn outline (on_outline), and the elements'
// area against the drawn one.
std::vector<std::string> mesh_faults(const std::function<bool(const Point&)>& on_outline, double area,
                                     double area_tolerance) {
    std::vector<std::string> faults;
    std::map<std::pair<const Node*, const Node*>, int> edges;
    double total = 0;
    for_each_live_element([&](Element& e) {
        double a2 = 0;
        for (int i = 0; i < 4; ++i) {
            const Node& p = *e.nodes[(i + 3) % 4];
            const Node& o = *e.nodes[i];
            const Node& q = *e.nodes[(i + 1) % 4];
            if ((q.x - o.x) * (p.y - o.y) - (q.y - o.y) * (p.x - o.x) <= 0)
                faults.push_back("corner " + std::to_string(i) + " of element " + std::to_string(e.number));
            a2 += o.x * q.y - o.y * q.x;
            if (++edges[{&o, &q}] > 1) faults.push_back("edge used twice the same way");
        }
        total += a2 / 2;
    });
    for (const auto& [edge, count] : edges) {
        if (edges.count({edge.second, edge.first})) continue;
        Point mid{(edge.first->x + edge.second->x) / 2, (edge.first->y + edge.second->y) / 2};
        if (!on_outline(mid))
            faults.push_back("open edge inside at (" + std::to_string(mid.x) + ", " + std::to_string(mid.y) + ")");
    }
    if (std::fabs(total - area) > area_tolerance)
        faults.push_back("area " + std::to_string(total) + " instead of " + std::to_string(area));
    return faults;
}

}  // namespace

TEST_F(DrawnGeometry, TJunctionsSplitTheSideAndTheMeshConforms) {
    // A 2 x 1 rectangle under two unit squares, in either order, graded
    // sizes; its top side meets the squares' shared corner (1, 1).
    const std::string rectangle = "4\n0 0 0.3 1\n2 0 0.1 1\nlin\n2 1 0.1 2\nlin\n0 1 0.3 2\nlin\nlin\n";
    const std::string squares = "4\n0 1 0.3 0\n1 1 0.2 0\nlin\n1 2 0.2 0\nlin\n0 2 0.3 0\nlin\nlin\n"
                                "4\n1 1 0.2 0\n2 1 0.1 0\nlin\n2 2 0.1 0\nlin\n1 2 0.2 0\nlin\nlin\n";
    auto on_square = [](const Point& p) {
        const double e = 1e-9;
        return std::fabs(p.x) < e || std::fabs(p.x - 2) < e || std::fabs(p.y) < e || std::fabs(p.y - 2) < e;
    };
    for (bool first : {true, false}) {
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
        Outcome o = run_contour("3\n0\n" + (first ? rectangle + squares : squares + rectangle));
        ASSERT_EQ(o.status, 0) << o.console;
        std::string split = first ? "  domain 1, side from vertex 2 to vertex 3 split at (1, 1) to meet domain 2\n"
                                  : "  domain 3, side from vertex 2 to vertex 3 split at (1, 1) to meet domain 1\n";
        EXPECT_NE(o.console.find(split), std::string::npos) << o.console;
        EXPECT_EQ(mesh_faults(on_square, 4, 1e-9), std::vector<std::string>{}) << first;
    }
    // A half disc whose arc a vertex of its neighbour meets at (0.6, 0.8);
    // the neighbour's side there is an arc of the same circle.
    reset_program_state();
    set_exit_handler([](int status) { throw ProgramExit{status}; });
    Outcome o = run_contour(loops({{"-1 0", "1 0 [1]"}, {"1 0", "2 0", "2 2", "0.6 0.8 [-1]"}}));
    ASSERT_EQ(o.status, 0) << o.console;
    EXPECT_NE(o.console.find("  domain 1, side from vertex 1 to vertex 0 split at (0.6, 0.8) to meet domain 2\n"),
              std::string::npos)
        << o.console;
    auto on_outline = [](const Point& p) {
        const double e = 1e-9;
        double r = std::hypot(p.x, p.y);
        bool arc = r < 1 + e && r > 0.98 && p.y > 0 && p.x < 0.6 + e;  // chords of the free arc
        bool line = std::fabs(p.y) < e || std::fabs(p.x - 2) < e;
        bool slope = std::fabs((p.y - 0.8) * 1.4 - (p.x - 0.6) * 1.2) < e;  // (0.6, 0.8) to (2, 2)
        return arc || line || slope;
    };
    // The half disc, and the neighbour's polygon less the segment between
    // its arc and the chord; the free arc's chords cut off a little more.
    const double drawn = std::acos(-1.0) / 2 + 1.8 - (std::acos(0.6) - 0.8) / 2;
    EXPECT_EQ(mesh_faults(on_outline, drawn, 0.03), std::vector<std::string>{});
}

TEST_F(DrawnGeometry, LibraryDomainsAreNamedByTheirPlaceInTheList) {
    auto square = [](double x, double y) {
        kirom::Domain d;
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            d.vertices.push_back({x + dx, y + dy, 0.25, 0, kirom::SideKind::Line, 0});
        return d;
    };
    kirom::Options o;
    o.draw = false;
    auto context = [&](const std::vector<kirom::Domain>& domains) {
        try {
            kirom::mesh(kirom::domains(domains), o);
        } catch (const kirom::Error& e) {
            return std::to_string(e.number()) + e.context();
        }
        return std::string("no error");
    };
    std::vector<kirom::Domain> crossing = {square(0, 0), square(3, 0), square(3.5, 0.5)};
    EXPECT_EQ(context(crossing),
              "9  in domains[1][2]: domain 2, side from vertex 2 to vertex 3 crosses domain 3, side from vertex 3 "
              "to vertex 0 at (3.5, 1)");
    std::vector<kirom::Domain> coded = {square(0, 0), square(3, 0)};
    coded[1].vertices[2].code = 300;
    EXPECT_EQ(context(coded), "9  in domains[1][2]: code 300 is outside 0 to 255");
    std::vector<kirom::Domain> short_radius = {square(0, 0)};
    short_radius[0].vertices[1].side = kirom::SideKind::Arc;
    short_radius[0].vertices[1].radius = 0.4;
    EXPECT_EQ(context(short_radius), "9  in domains[0][1]: radius 0.4 is shorter than half the chord (0.5)");
}
