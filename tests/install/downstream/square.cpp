// A program of another project: meshes a unit square through kirom.h alone
// and prints the node and element counts.
#include <kirom/kirom.h>

#include <cstdio>

int main() {
    kirom::Domain square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
        square.vertices.push_back({x, y, 0.25, 1});
    kirom::Mesh m = kirom::mesh(kirom::domains({square}));
    std::printf("%zu nodes, %zu elements, %s\n", m.nodes.size(), m.elements.size(),
                m.valid ? "valid" : "invalid");
    return m.valid && !m.elements.empty() ? 0 : 1;
}
