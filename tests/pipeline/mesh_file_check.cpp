// The mesh file read back and checked on its own, without the program's verdict.
#include "pipeline/mesh_file_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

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

double expect_conforming_mesh(const MeshFile& m, int holes) {
    EXPECT_GT(m.elements.size(), 0u);
    EXPECT_EQ(static_cast<int>(m.nodes.size()), m.declared_nodes);
    EXPECT_EQ(static_cast<int>(m.elements.size()), m.declared_elements);
    for (int i = 1; i <= m.declared_nodes; ++i) EXPECT_EQ(m.nodes.count(i), 1u) << "node number " << i;

    std::set<std::string> positions;
    for (const auto& [number, text] : m.node_text)
        EXPECT_TRUE(positions.insert(text).second) << "two nodes at " << text;

    std::map<std::pair<int, int>, int> directed;
    std::set<int> used;
    double total = 0;
    for (const auto& e : m.elements) {
        double area = 0;
        for (int k = 0; k < 4; ++k) {
            if (m.nodes.count(e[k]) != 1) {
                ADD_FAILURE() << "element names unlisted node " << e[k];
                return total;
            }
            auto [x0, y0] = m.nodes.at(e[k]);
            auto [x1, y1] = m.nodes.at(e[(k + 1) % 4]);
            area += x0 * y1 - x1 * y0;
            directed[{e[k], e[(k + 1) % 4]}] += 1;
            used.insert(e[k]);
        }
        EXPECT_GT(area, 0) << "clockwise element " << e[0] << " " << e[1] << " " << e[2] << " " << e[3];
        total += area / 2;
    }
    EXPECT_EQ(used.size(), m.nodes.size()) << "a node belongs to no element";
    long edges = 0;
    for (const auto& [edge, uses] : directed) {
        EXPECT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second << " used twice one way";
        if (edge.first < edge.second || !directed.count({edge.second, edge.first})) edges += 1;
    }
    // A hanging node or a duplicated row of nodes breaks Euler's relation.
    EXPECT_EQ(static_cast<long>(m.nodes.size()) - edges + static_cast<long>(m.elements.size()), 1 - holes);
    return total;
}
