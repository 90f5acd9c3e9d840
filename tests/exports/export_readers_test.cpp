// The exports read by independent readers: meshio (MSH, VTU and the UCD mesh
// file, compared point by point and element by element, with the coded edges
// and the domains checked against the contour input), Gmsh (the MSH file) and xmllint (the SVG
// picture). Each check is skipped where its reader is not installed.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const char* const PYTHON = "/usr/bin/python3";

int shell(const std::string& command) {
    int raw = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool have_meshio() { return shell(std::string(PYTHON) + " -c 'import meshio, numpy'") == 0; }
bool have(const char* program) { return shell(std::string("command -v ") + program) == 0; }

// An example's input files in a scratch folder, with extra parameter lines, and
// without its Statistics line when asked.
void copy_example(const ScratchDir& dir, const std::string& name, const std::string& extra_lines,
                  bool statistics = true) {
    copy_example_inputs(dir, name);
    std::string parameters = read_file(dir.path(name + ".par"));
    std::size_t at = parameters.find("Statistics\n");
    if (!statistics && at != std::string::npos) parameters.erase(at, 11);
    dir.write(name + ".par", parameters + extra_lines);
}

BatchRun export_all(const ScratchDir& dir, const std::string& name) {
    return run_batch(dir.dir(), {"--export", name + ".msh", "--export", name + ".vtu", "--export",
                                 name + ".svg", name + ".par"});
}

// The counts after "$Nodes" and "$Elements" of an MSH 2.2 file.
std::pair<long, long> msh_counts(const std::string& path) {
    std::istringstream in(read_file(path));
    std::string word;
    long nodes = -1, elements = -1;
    while (in >> word) {
        if (word == "$Nodes") in >> nodes;
        if (word == "$Elements") in >> elements;
    }
    return {nodes, elements};
}

struct Case {
    const char* example;
    const char* extra_lines;  // added to its parameter file
    bool statistics;          // false: its Statistics line is left out
};

class ExportReaders : public testing::TestWithParam<Case> {};

// Runs a checker script of tests/exports in the folder; its report on failure.
std::string run_checker(const std::string& folder, const std::string& script_and_arguments) {
    std::string command = "cd '" + folder + "' && " + PYTHON + " '" KIROM_SOURCE_DIR "/tests/exports/" +
                          script_and_arguments;
    std::string report = folder + "/check.txt";
    int raw = std::system((command + " >'" + report + "' 2>&1").c_str());
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0 ? "" : "failed: " + read_file(report);
}

TEST_P(ExportReaders, ReadersAgreeWithTheMeshFileAndTheContours) {
    const Case c = GetParam();
    ScratchDir dir;
    copy_example(dir, c.example, c.extra_lines, c.statistics);
    BatchRun r = export_all(dir, c.example);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string base = dir.path(c.example);

    if (have_meshio()) {
        EXPECT_EQ(run_checker(dir.dir(), "check_exports.py' '" + std::string(c.example) + "'"), "");
        EXPECT_EQ(run_checker(dir.dir(), "check_coded_edges.py' '" + std::string(c.example) + ".par' '" + c.example +
                                       ".msh'"),
                  "");
    }
    if (have("gmsh")) {
        std::string check = dir.path("check.msh");
        ASSERT_EQ(shell("gmsh -0 '" + base + ".msh' -format msh22 -o '" + check + "'"), 0);
        EXPECT_EQ(msh_counts(check), msh_counts(base + ".msh"));
        EXPECT_NE(read_file(check).find("2 1 \"domain_1\""), std::string::npos);
    }
    if (have("xmllint")) {
        EXPECT_EQ(shell("xmllint --noout '" + base + ".svg'"), 0);
    }
    if (!have_meshio() || !have("gmsh") || !have("xmllint"))
        GTEST_SKIP() << "needs python3-meshio, gmsh and xmllint for every check";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExportReaders,
    testing::Values(Case{"plate", "", true}, Case{"grid3x3", "", false}, Case{"two_squares", "Renum\n", true},
                    Case{"holed_plate", "Skyline\n", false}, Case{"frontal_plate", "", true},
                    Case{"holed_plate_submesh", "", true}, Case{"nodes_on_submesh", "", false},
                    Case{"lshape", "NoSimmetry\n", true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.example); });

// The generated inputs of every kind (grids whose two copies of a shared side
// have codes of their own, shared arcs, names, kept and stitched shared sides
// among them): every export's coded edges and domains are those drawn.
TEST(Exports, GeneratedInputsKeepTheirDrawnCodesAndDomains) {
    if (!have_meshio()) GTEST_SKIP() << "needs python3-meshio";
    ScratchDir dir;
    ASSERT_EQ(shell(std::string(PYTHON) + " '" KIROM_SOURCE_DIR "/scripts/gen-domains.py' '" + dir.dir() +
                    "' 48 11"),
              0);
    int checked = 0;
    for (const char* prefix : {"gen", "codes"})
        for (int k = 0; k < 48; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%04d", prefix, k);
            std::string folder = dir.path(name);
            if (!std::ifstream(folder + "/run.par")) continue;
            BatchRun r = run_batch(folder, {"--export", "run.msh", "run.par"});
            if (r.status != 0) continue;
            EXPECT_EQ(run_checker(folder, "check_coded_edges.py' run.par run.msh"), "") << name;
            checked += 1;
        }
    EXPECT_GT(checked, 40);
}

// Two squares side by side: every element of the left square is in domain 1,
// every one of the right square in domain 2, and both groups are named.
TEST(Exports, ElementsRecordTheirDomains) {
    ScratchDir dir;
    copy_example(dir, "two_squares", "");
    BatchRun r = run_batch(dir.dir(), {"--export", "mesh.msh", "two_squares.par"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(read_file(dir.path("mesh.msh")));
    std::string line;
    std::vector<std::pair<long, double>> x_of;  // node number, x
    std::vector<double> x(1, 0);
    while (std::getline(in, line) && line != "$Nodes") {
    }
    long count;
    in >> count;
    for (long i = 0; i < count; ++i) {
        long n;
        double nx, ny, nz;
        in >> n >> nx >> ny >> nz;
        if (n >= static_cast<long>(x.size())) x.resize(n + 1);
        x[n] = nx;
    }
    while (std::getline(in, line) && line != "$Elements") {
    }
    in >> count;
    int quads[3] = {0, 0, 0};
    for (long i = 0; i < count; ++i) {
        long id, type, tags, physical, elementary;
        in >> id >> type >> tags >> physical >> elementary;
        int corners = type == 3 ? 4 : 2;
        double sum = 0;
        for (int k = 0; k < corners; ++k) {
            long n;
            in >> n;
            sum += x[n];
        }
        if (type != 3) continue;
        ASSERT_TRUE(physical == 1 || physical == 2) << physical;
        EXPECT_EQ(physical, sum / 4 < 1 ? 1 : 2);
        quads[physical] += 1;
    }
    EXPECT_GT(quads[1], 0);
    EXPECT_GT(quads[2], 0);
    std::string text = read_file(dir.path("mesh.msh"));
    EXPECT_NE(text.find("2 1 \"domain_1\"\n2 2 \"domain_2\"\n"), std::string::npos);
}

TEST(Exports, VtuCarriesTheStatisticsOnlyWhenTheyRan) {
    ScratchDir dir;
    copy_example(dir, "plate", "");
    ASSERT_EQ(run_batch(dir.dir(), {"--export", "stats.vtu", "plate.par"}).status, 0);
    copy_example(dir, "plate", "", false);
    ASSERT_EQ(run_batch(dir.dir(), {"--export", "plain.vtu", "plate.par"}).status, 0);
    std::string plain = read_file(dir.path("plain.vtu")), stats = read_file(dir.path("stats.vtu"));
    EXPECT_NE(plain.find("Name=\"domain\""), std::string::npos);
    EXPECT_EQ(plain.find("Name=\"distortion\""), std::string::npos);
    EXPECT_NE(stats.find("Name=\"distortion\""), std::string::npos);
    EXPECT_NE(stats.find("Name=\"size_log_ratio\""), std::string::npos);
}

// Full precision: the nodes on the hole of radius 1 are on it to rounding,
// where the mesh file's 7 decimals leave them up to 5e-8 off.
TEST(Exports, CoordinatesReadBackExactly) {
    ScratchDir dir;
    copy_example(dir, "holed_plate", "");
    ASSERT_EQ(run_batch(dir.dir(), {"--export", "m.msh", "holed_plate.par"}).status, 0);
    std::istringstream in(read_file(dir.path("m.msh")));
    std::string line;
    while (std::getline(in, line) && line != "$Nodes") {
    }
    long count;
    in >> count;
    double worst = 0;
    int on_hole = 0;
    for (long i = 0; i < count; ++i) {
        long n;
        double x, y, z;
        in >> n >> x >> y >> z;
        double off = std::abs(std::sqrt(x * x + y * y) - 1);
        if (off > 1e-6) continue;
        on_hole += 1;
        worst = std::max(worst, off);
    }
    EXPECT_GT(on_hole, 8);
    EXPECT_LT(worst, 1e-14);
}

// The number in the second field of the mesh file's counts line.
long ucd_elements(const std::string& path) {
    std::istringstream in(read_file(path));
    std::string title;
    std::getline(in, title);
    long nodes = -1, elements = -1;
    in >> nodes >> elements;
    return elements;
}

// The picture: the element count in its caption, the submesh in red only
// when one is loaded, the distortion legend only with Statistics.
TEST(Exports, PictureShowsWhatTheRunHad) {
    ScratchDir dir;
    copy_example(dir, "holed_plate_submesh", "");
    ASSERT_EQ(run_batch(dir.dir(), {"--export", "sub.svg", "holed_plate_submesh.par"}).status, 0);
    copy_example(dir, "plate", "", false);
    ASSERT_EQ(run_batch(dir.dir(), {"--export", "plain.svg", "plate.par"}).status, 0);
    std::string sub = read_file(dir.path("sub.svg")), plain = read_file(dir.path("plain.svg"));
    char caption[80];
    std::snprintf(caption, sizeof caption, ">%ld elements; x ", ucd_elements(dir.path("holed_plate_submesh.inp")));
    EXPECT_NE(sub.find(caption), std::string::npos) << caption;
    std::snprintf(caption, sizeof caption, ">%ld elements; x 0 to 4,", ucd_elements(dir.path("plate.inp")));
    EXPECT_NE(plain.find(caption), std::string::npos) << caption;
    EXPECT_NE(sub.find("stroke=\"#f00\""), std::string::npos);
    EXPECT_EQ(plain.find("stroke=\"#f00\""), std::string::npos);
    EXPECT_NE(sub.find(">distortion<"), std::string::npos);
    EXPECT_EQ(plain.find(">distortion<"), std::string::npos);
    EXPECT_NE(plain.find("class=\"code_3\""), std::string::npos);
}

TEST(Exports, UnknownSuffixOrMissingNameIsAWrongCommandLine) {
    ScratchDir dir;
    copy_example(dir, "plate", "");
    struct Case {
        std::vector<std::string> args;
        const char* named;  // the line before the usage
    };
    const Case cases[] = {
        {{"--export", "mesh.xyz", "plate.par"},
         "kirom-batch: --export \"mesh.xyz\" names no known format (.msh, .vtu or .svg)"},
        {{"plate.par", "--export"}, "kirom-batch: --export needs a file name"},
        {{"--export", "a.msh"}, "kirom-batch: options need a PARAMETER_FILE"},
        {{"--bogus", "plate.par"}, "kirom-batch: unknown option \"--bogus\""},
    };
    for (const Case& c : cases) {
        BatchRun r = run_batch(dir.dir(), c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_EQ(r.err, std::string(c.named) + "\n" + r.err.substr(r.err.find('\n') + 1));
        EXPECT_EQ(r.err.find("Usage: kirom-batch"), std::string(c.named).size() + 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::ifstream(dir.path("plate.inp")).good());
}

}  // namespace
