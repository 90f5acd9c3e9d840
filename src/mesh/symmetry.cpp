// The symmetry shortcut: a mirrored half meshed as the image of the other.
#include "mesh/symmetry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/job_queue.h"
#include "draw/drawing.h"
#include "draw/graphics.h"
#include "mesh/split_search.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/meshing_pools.h"
#include "store/nodes.h"
#include "store/pool_stripes.h"
#include "store/split_ranges.h"

bool symmetric_halves(Node* p, Node* q) {
    while (p != q) {
        if (std::fabs(p->angle - q->angle) >= EPS) return false;
        Segment front{p, p->next, 0};
        Segment back{q, q->prev, 0};
        const double front_length = current_ops.line_length(front);
        const double back_length = current_ops.line_length(back);
        if (std::fabs(front_length - back_length) >= EPS) return false;
        p = p->next;
        q = q->prev;
    }
    return true;
}

bool mirror_applies(const SplitLine& s, uint32_t n, Node* front_start, Node* back_start) {
    return n > 6 && std::fabs(s.front_area2 - s.back_area2) < EPS && s.k == n - s.k &&
           std::fabs(s.a1 - s.a2) < EPS && std::fabs(s.a3 - s.a4) < EPS &&
           symmetric_halves(front_start, back_start);
}

namespace {

// A front-part node and its mirror partner on the back part.
struct MirrorPair {
    Node* front;
    Node* back;
};

// Workers at most that attach the images to their corners.
constexpr int MAX_ATTACH_PARTS = 64;

int part_count(int32_t records) { return static_cast<int>((records + RECORDS_PER_PART - 1) / RECORDS_PER_PART); }

// Where a corner of a back-loop element goes in the front loop: the pairs
// are sorted by their back node.
Node* image_of(Node* c, const std::vector<MirrorPair>& by_back, const NodePool& nodes,
               int32_t nodes_before, int32_t image_base) {
    // Numbers follow pool order, so a back-loop node's offset is its image's.
    if (c->number > nodes_before) return &nodes.at(image_base + (c->number - 1 - nodes_before));
    auto it = std::lower_bound(by_back.begin(), by_back.end(), c, [](const MirrorPair& pair, const Node* n) {
        return std::less<>{}(pair.back, n);
    });
    if (it != by_back.end() && it->back == c) return it->front;
    return c;  // on the split line: its own image
}

}  // namespace

void mirror_back_loop(Node& a, Node& b, uint32_t n, Node* front_start, Node* back_start,
                      int32_t nodes_before, int32_t elements_before) {
    std::vector<MirrorPair> pairs((n - 2) / 2);
    Node* l = front_start;
    Node* m = back_start;
    for (MirrorPair& pair : pairs) {
        pair = {l, m};
        l->degree -= 1;
        l = l->next;
        m = m->prev;
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const MirrorPair& p, const MirrorPair& q) { return std::less<>{}(p.back, q.back); });
    // The split line's edges are counted again by the mirrored elements.
    for (Node* p = a.prev; p != &b; p = p->prev) p->degree -= 1;
    a.degree -= 1;
    b.degree -= 1;

    Segment ab{&a, &b, 0};
    const double length = current_ops.line_length(ab);
    const double nx = (b.y - a.y) / length;
    const double ny = (a.x - b.x) / length;

    NodePool& nodes = meshing_node_pool();
    ElementPool& elements = meshing_element_pool();
    const int32_t new_nodes = nodes.count() - nodes_before;
    const int32_t new_elements = elements.count() - elements_before;
    const int32_t image_base = nodes.count();
    const int32_t element_base = elements.count();
    // The records are handed out here, in order, untouched, and filled (and
    // numbered as new_node and new_element number them) in parts that write
    // nothing but their own records, so that their pages are first written
    // on the workers too. The geometry runs on workers only where it is the
    // default one, which any thread may call.
    for (int32_t i = 0; i < new_nodes; ++i) nodes.take();
    for (int32_t i = 0; i < new_elements; ++i) elements.take();
    const bool apart = plane_geometry(current_ops);
    const auto share = [apart](int32_t count, const std::function<void(int32_t, int32_t)>& range) {
        if (apart)
            share_ranges(count, RECORDS_PER_PART, range);
        else
            range(0, count);
    };

    share(new_nodes, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            const Node& p = nodes.at(nodes_before + i);
            const double d = current_ops.distance_to_line(a, b, p);
            Node& image = nodes.at(image_base + i);
            image.number = image_base + i + 1;
            image.x = p.x + 2 * d * nx;
            image.y = p.y + 2 * d * ny;
            image.flags = p.flags;
            image.domain = p.domain;
            image.size = p.size;
        }
    });
    mirror_split_ranges(nodes_before, image_base, new_nodes);

    // Each corner's list takes the images in element order, corner by
    // corner, as one pass over them would. The nodes are shared among owners
    // (blocks of the new nodes; the last owner also takes every older node),
    // and each owner attaches, in that order, the corners it owns.
    const int owners = std::clamp(std::min(sharing_workers(), part_count(new_elements)), 1, MAX_ATTACH_PARTS);
    const int32_t block = std::max<int32_t>(1, (new_nodes + owners - 1) / owners);
    std::vector<uint8_t> owner_of(static_cast<size_t>(new_elements) * 4);
    // Reversed order keeps the mirrored element counter-clockwise.
    share(new_elements, [&](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i) {
            const Element& e = elements.at(elements_before + i);
            Element& image = elements.at(element_base + i);
            image.number = element_base + i + 1;
            for (int c = 0; c < 4; ++c) {
                Node* corner = e.nodes[c];
                const bool made = corner->number > nodes_before;
                owner_of[size_t(i) * 4 + size_t(c)] =
                    static_cast<uint8_t>(made ? (corner->number - 1 - nodes_before) / block : owners - 1);
                image.nodes[3 - c] = image_of(corner, pairs, nodes, nodes_before, image_base);
            }
            image.area2 = e.area2;
            image.domain = e.domain;
        }
    });
    const auto attach = [&](int owner) {
        for (int32_t i = 0; i < new_elements; ++i) {
            const uint8_t* own = &owner_of[size_t(i) * 4];
            if (own[0] != owner && own[1] != owner && own[2] != owner && own[3] != owner) continue;
            Element& image = elements.at(element_base + i);
            for (int c = 0; c < 4; ++c) {
                if (own[c] != owner) continue;
                Node& corner = *image.nodes[3 - c];
                corner.degree += 1;
                attach_element(corner, &image);
            }
        }
    };
    if (apart)
        share_parts(owners, attach);
    else
        for (int owner = 0; owner < owners; ++owner) attach(owner);
    if (graphics_installed())
        elements.for_each_in(element_base, element_base + new_elements, [](const Element& image) { draw_element(image); });
}
