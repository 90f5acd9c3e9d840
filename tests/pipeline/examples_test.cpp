// Every shipped example through kirom-batch: the mesh file is conforming and
// counter-clockwise, and every node of a dump file is a node of the mesh.
#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "test_support.h"

namespace {

struct MeshFile {
    std::map<int, std::pair<double, double>> nodes;
    // Kept as text so that coincident nodes are found exactly as written, without parsing.
    std::map<int, std::string> node_text;  // "x y" as written
    std::vector<std::array<int, 4>> elements;
    // Stays -1 when the counts line cannot be read, so the count checks fail.
    int declared_nodes = -1;
    int declared_elements = -1;
};

// Problems in the text become test failures here, but parsing goes on, so the caller still gets
// what could be read.
MeshFile parse_mesh(const std::string& text) {
    MeshFile m;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "# Resultats del nou Kirom.");
    std::getline(in, line);
    std::sscanf(line.c_str(), "%d %d", &m.declared_nodes, &m.declared_elements);
    while (std::getline(in, line)) {
        int number, c[4];
        double x, y, z;
        char x_text[64], y_text[64];
        // Elements must be tried first: "7 0 quad 1 2 3 4" also fits the node format, with 0 and
        // quad as the coordinate words and 1 as z. A node line such as "7 0.5 1 0" stops at the
        // literal quad after one number and falls through.
        if (std::sscanf(line.c_str(), "%d 0 quad %d %d %d %d", &number, &c[0], &c[1], &c[2], &c[3]) == 5) {
            m.elements.push_back({c[0], c[1], c[2], c[3]});
        } else if (std::sscanf(line.c_str(), "%d %63s %63s %lf", &number, x_text, y_text, &z) == 4) {
            std::sscanf(x_text, "%lf", &x);
            std::sscanf(y_text, "%lf", &y);
            EXPECT_EQ(m.nodes.count(number), 0u) << "node listed twice: " << number;
            m.nodes[number] = {x, y};
            m.node_text[number] = std::string(x_text) + " " + y_text;
        } else {
            ADD_FAILURE() << "unreadable line: " << line;
        }
    }
    return m;
}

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
    // The headings are demanded only when a line after the first begins with Stat.
    if (parameters.find("\nStat") != std::string::npos) {
        for (const char* heading : {"\nElement Distorsion:\nMean:", "\nInternal angles:\nMean:",
                                    "\nSize log-ratios:\nMean:"})
            EXPECT_NE(r.err.find(heading), std::string::npos) << heading << "\n" << r.err;
        EXPECT_EQ(r.err.find("nan"), std::string::npos) << r.err;
    }

    MeshFile m = parse_mesh(read_file(dir.path(mesh_name)));
    ASSERT_GT(m.elements.size(), 0u);
    EXPECT_EQ(static_cast<int>(m.nodes.size()), m.declared_nodes);
    EXPECT_EQ(static_cast<int>(m.elements.size()), m.declared_elements);
    // Together with the matching count this proves the numbers run from 1 without gaps.
    for (int i = 1; i <= m.declared_nodes; ++i) EXPECT_EQ(m.nodes.count(i), 1u) << "node number " << i;

    std::set<std::string> positions;
    for (const auto& [number, text] : m.node_text)
        EXPECT_TRUE(positions.insert(text).second) << "two nodes at " << text;

    std::map<std::pair<int, int>, int> directed;
    std::set<int> used;
    for (const auto& e : m.elements) {
        double area = 0;
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(m.nodes.count(e[k]), 1u) << "element names unlisted node " << e[k];
            auto [x0, y0] = m.nodes[e[k]];
            auto [x1, y1] = m.nodes[e[(k + 1) % 4]];
            // Shoelace sum, twice the signed area: the unit square taken counter-clockwise gives 0
            // + 1 + 1 + 0 = 2, and a clockwise one -2.
            area += x0 * y1 - x1 * y0;
            directed[{e[k], e[(k + 1) % 4]}] += 1;
            used.insert(e[k]);
        }
        EXPECT_GT(area, 0) << "clockwise element " << e[0] << " " << e[1] << " " << e[2] << " " << e[3];
    }
    EXPECT_EQ(used.size(), m.nodes.size()) << "a node belongs to no element";
    long edges = 0;
    for (const auto& [edge, uses] : directed) {
        // Neighbours that turn the same way use their common edge in opposite directions, so a
        // second use one way means overlapping elements.
        EXPECT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second << " used twice one way";
        // Counts each edge once: an inner edge 3-7 is taken in that direction and skipped as 7-3,
        // while a boundary edge has no reverse and counts whichever way it runs. Two squares side
        // by side then give 6 - 7 + 2 = 1.
        if (edge.first < edge.second || !directed.count({edge.second, edge.first})) edges += 1;
    }
    // A hanging node or a duplicated row of nodes breaks Euler's relation.
    EXPECT_EQ(static_cast<long>(m.nodes.size()) - edges + static_cast<long>(m.elements.size()),
              1 - holes_of(example));

    // Codes are tried upward from 1, and the first one without a file ends the search.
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
