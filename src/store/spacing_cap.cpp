// Vertex sizes capped by the spacing of the vertices along the boundary.
#include "store/spacing_cap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "store/nodes.h"
#include "store/sides.h"

namespace {

// A vertex whose size is above this many spacings is finer than asked...
constexpr double SPACING_FACTOR = 2;
// ... and an outline with this many such vertices is digitized: a few of
// them are a short side of a drawn shape, which capping would not help.
constexpr int32_t DIGITIZED_VERTICES = 16;

// Every vertex with the shortest side that starts or ends at its point, in
// any domain; INFINITY where no side of some length does.
struct VertexSpacing {
    Node* vertex;
    double spacing;
};

std::vector<VertexSpacing> vertex_spacings() {
    std::vector<VertexSpacing> all;
    std::vector<int32_t> index(node_pool.count(), -1);
    node_pool.for_each([&](Node& n) {
        index[node_pool.index_of(&n)] = static_cast<int32_t>(all.size());
        all.push_back({&n, INFINITY});
    });
    side_pool.for_each([&](const ContourSide& s) {
        double length = std::hypot(s.end->x - s.start->x, s.end->y - s.start->y);
        if (!(length > 0)) return;
        for (Node* end : {s.start, s.end}) {
            double& spacing = all[index[node_pool.index_of(end)]].spacing;
            spacing = std::min(spacing, length);
        }
    });
    // Vertices at one point, in one domain or in several, share the least.
    std::vector<VertexSpacing> sorted = all;
    std::stable_sort(sorted.begin(), sorted.end(), [](const VertexSpacing& a, const VertexSpacing& b) {
        return a.vertex->x < b.vertex->x || (a.vertex->x == b.vertex->x && a.vertex->y < b.vertex->y);
    });
    for (size_t from = 0; from < sorted.size();) {
        size_t to = from + 1;
        double least = sorted[from].spacing;
        while (to < sorted.size() && sorted[to].vertex->x == sorted[from].vertex->x &&
               sorted[to].vertex->y == sorted[from].vertex->y)
            least = std::min(least, sorted[to++].spacing);
        for (size_t i = from; i < to; ++i) sorted[i].spacing = least;
        from = to;
    }
    return sorted;
}

}  // namespace

bool sizes_above_spacing() {
    int32_t finer = 0;
    for (const VertexSpacing& v : vertex_spacings())
        if (v.vertex->size > SPACING_FACTOR * v.spacing) finer += 1;
    return finer >= DIGITIZED_VERTICES;
}

void cap_sizes_by_spacing(double spacings) {
    for (const VertexSpacing& v : vertex_spacings()) {
        double cap = spacings * v.spacing;
        if (v.vertex->size > cap) v.vertex->size = cap;
    }
}
