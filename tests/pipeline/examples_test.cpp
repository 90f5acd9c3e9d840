// Every shipped example through kirom-batch: the mesh file is conforming and
// counter-clockwise, and every node of a dump file is a node of the mesh.
#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "pipeline/mesh_file_check.h"
#include "test_support.h"

namespace {

std::vector<std::string> example_names() {
    std::vector<std::string> names;
    if (DIR* d = opendir(KIROM_SOURCE_DIR "/examples")) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // The length test keeps a file named just .par from giving an empty example name.
            if (n.size() > 4 && n.substr(n.size() - 4) == ".par") names.push_back(n.substr(0, n.size() - 4));
        }
        closedir(d);
    }
    // readdir gives no fixed order; sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

// Takes the second word of the first line whose keyword begins with Outp, so "Output m.inp" gives
// m.inp; empty when there is no such line.
std::string output_name(const std::string& parameters) {
    std::istringstream in(parameters);
    std::string line, keyword, name;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (words >> keyword && keyword.rfind("Outp", 0) == 0 && words >> name) return name;
    }
    return "";
}

// Holes of each example's joined mesh, for Euler's relation.
int holes_of(const std::string& example) { return example.find("hole") != std::string::npos ? 1 : 0; }

class Examples : public testing::TestWithParam<std::string> {};

}  // namespace

// A folder that cannot be opened gives an empty list, which would leave the suite below without
// cases.
TEST(ExamplesList, ThereAreExamples) { EXPECT_GE(example_names().size(), 5u); }

TEST_P(Examples, MeshIsConformingCounterClockwiseAndDumpsNameMeshNodes) {
    const std::string example = GetParam();
    ScratchDir dir;
    copy_example_inputs(dir, example);
    std::string parameters = read_file(dir.path(example + ".par"));
    std::string mesh_name = output_name(parameters);
    ASSERT_NE(mesh_name, "") << "every example writes a mesh file";
    BatchRun r = run_batch(dir.dir(), {example + ".par"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Error into the parameters file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(".. Mesh valid for the finite element method.\n"), std::string::npos) << r.err;
    if (parameters.find("\nStat") != std::string::npos) {
        for (const char* heading : {"\nElement Distorsion:\nMean:", "\nInternal angles:\nMean:",
                                    "\nSize log-ratios:\nMean:"})
            EXPECT_NE(r.err.find(heading), std::string::npos) << heading << "\n" << r.err;
        EXPECT_EQ(r.err.find("nan"), std::string::npos) << r.err;
    }

    MeshFile m = parse_mesh(read_file(dir.path(mesh_name)));
    ASSERT_GT(m.elements.size(), 0u);
    expect_conforming_mesh(m, holes_of(example));

    for (int code = 1; code < 256; ++code) {
        std::ifstream dump(dir.path("contour_" + std::to_string(code) + ".dat"));
        if (!dump) break;
        std::string line;
        while (std::getline(dump, line)) {
            int number;
            char x_text[64], y_text[64];
            ASSERT_EQ(std::sscanf(line.c_str(), "%d %63s %63s", &number, x_text, y_text), 3) << line;
            ASSERT_EQ(m.nodes.count(number), 1u) << "dump names unlisted node " << number;
            double x, y;
            std::sscanf(x_text, "%lf", &x);
            std::sscanf(y_text, "%lf", &y);
            EXPECT_NEAR(x, m.nodes[number].first, 1e-6) << line;
            EXPECT_NEAR(y, m.nodes[number].second, 1e-6) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples, testing::ValuesIn(example_names()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });
