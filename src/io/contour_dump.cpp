// The dump_contours stage: one file of boundary-node chains per code.
#include "io/contour_dump.h"

#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/error.h"
#include "base/settings.h"
#include "io/contour_file.h"
#include "io/output_file.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/stitch.h"

namespace {

constexpr uint32_t SKIPPED = NODE_DELETED | NODE_DUMPED;

// "%8d %15lf %15lf %15lf\n", or with " n_i" before the line feed.
void write_node(OutputFile& f, const Node& n, bool chain_mark) {
    double c[3];
    n.domain->ops.output_coordinates(n, c);
    f.put_int(n.number, 8);
    for (double v : c) {
        f.put(' ');
        f.put_fixed(v, 15, 6);
    }
    f.put(chain_mark ? " n_i\n" : "\n");
}

// Writes the node that ends a chain.
void end_chain(OutputFile& f, const Node& n) { write_node(f, n, true); }

// Writes the run of nodes of code c that starts at q, then the node the run
// stopped at; a node merged away by the stitching is written as its
// survivor, which stands at the same place and is in the mesh file.
void write_chain(OutputFile& f, Node* q, uint32_t c) {
    while (node_code(q->flags) == c && !(q->flags & SKIPPED)) {
        write_node(f, *q, q->flags & NODE_VERTEX);
        q->flags |= NODE_DUMPED;
        q = q->next;
    }
    end_chain(f, *merge_survivor(q));
}

// A side whose first vertex was merged into another domain's copy by the
// stitching: its nodes still follow the deleted copy, while the surviving
// copy may carry the other domain's code and lead elsewhere.
bool starts_at_merged_vertex(const Node& n, uint32_t c) {
    return (n.flags & NODE_DELETED) && n.merged_into && node_code(n.flags) == c &&
           !(n.next->flags & SKIPPED);
}

// The vertices still on the boundary after stitching: those at the ends of
// the sides no other domain shares. The others are enclosed by shared sides.
std::unordered_set<const Node*> boundary_vertices() {
    std::unordered_set<const Node*> on_boundary;
    for (ContourSide* s : side_list())
        if (!s->twin_domain) {
            on_boundary.insert(merge_survivor(s->start));
            on_boundary.insert(merge_survivor(s->end));
        }
    return on_boundary;
}

void dump_code(OutputFile& f, uint32_t c, const std::unordered_set<const Node*>& on_boundary) {
    for (ContourSide* s : side_list()) {
        Node* n = s->start;
        // A shared side's own nodes are inside the stitched mesh; only its
        // first vertex can begin a chain, and only while on the boundary.
        if (s->twin_domain) {
            if (!on_boundary.count(n)) continue;
        } else if (starts_at_merged_vertex(*n, c)) {
            write_node(f, *merge_survivor(n), true);
            write_chain(f, n->next, c);
            continue;
        }
        if (node_code(n->flags) != c || (n->flags & SKIPPED)) continue;
        write_chain(f, n, c);
    }
}

}  // namespace

// Every file is written under a temporary name first; they take their names
// together once all are complete.
void dump_contour_files() {
    if (!settings.write_contour_files) return;
    std::unordered_set<const Node*> on_boundary = boundary_vertices();
    std::vector<std::unique_ptr<OutputFile>> files;
    for (uint32_t c = 1; c <= max_code; ++c) {
        char name[32];
        std::snprintf(name, sizeof name, "contour_%u.dat", c);
        files.push_back(std::make_unique<OutputFile>());
        OutputFile& f = *files.back();
        f.open_or_fail(name);
        dump_code(f, c, on_boundary);
        f.close();
    }
    for (auto& f : files) f->publish();
}
