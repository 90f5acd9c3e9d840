// Meshing a loop: one element, or a split along its best chord and both parts meshed.
#include "mesh/loop_partition.h"

#include <string>

#include "base/error.h"
#include "base/key_wait.h"
#include "base/stage_slots.h"
#include "draw/drawing.h"
#include "mesh/dump_loop.h"
#include "mesh/loop_task.h"
#include "mesh/node_place.h"
#include "mesh/split_fork.h"
#include "mesh/split_search.h"
#include "mesh/symmetry.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/meshing_pools.h"
#include "store/node_class.h"
#include "store/nodes.h"

namespace {

void make_element(const LoopTask& task) {
    Node* F = task.first;
    Element* e = new_element();
    e->area2 = task.area2;
    e->domain = domain_number(*F);
    e->nodes[0] = F;
    e->nodes[1] = F->next;
    e->nodes[2] = F->next->next;
    e->nodes[3] = F->prev;
    for (Node* corner : e->nodes) attach_element(*corner, e);
}

// A loop of fewer than 8 nodes is scored with WEIGHTS_SMALL when it carries
// the default table itself, otherwise with WEIGHTS_SMALL_NESTED.
const double* table_in_use(const LoopTask& task) {
    if (task.node_count >= 8) return task.weights;
    return task.weights == WEIGHTS_DEFAULT ? WEIGHTS_SMALL : WEIGHTS_SMALL_NESTED;
}

bool has_reflex_node(const Node* first) {
    const Node* p = first;
    do {
        if (p->flags & NODE_REFLEX) return true;
        p = p->next;
    } while (p != first);
    return false;
}

// NODE_REFLEX follows the node's current angle: set above pi, else cleared.
void mark_reflex(Node& n) {
    if (n.angle > PI)
        n.flags |= NODE_REFLEX;
    else
        n.flags &= ~NODE_REFLEX;
}

// Gives a split-line end its angle in the sub-loop about to be meshed.
void set_end_angle(Node& n, double angle, bool reflex) {
    n.angle = angle;
    if (reflex) mark_reflex(n);
    n.weight = split_weight(n);
}

// Through the slot, so a variant installed there meshes the sub-loops too.
void mesh_sub_loop(LoopTask& task, bool reflex) {
    if (reflex)
        stage_slots.mesh_loop_reflex(task);
    else
        stage_slots.mesh_loop(task);
}

bool last_resort_allowed = true;

bool find_relaxed_split_line(const LoopTask& task, const double* table, SplitLine& s) {
    for (const SplitQuality& quality : SPLIT_QUALITY_RELAXED)
        if ((last_resort_allowed || !quality.last_resort) &&
            find_split_line(task, table, true, s, quality))
            return true;
    return false;
}

// Places the split line, meshes the back loop, then mirrors or meshes the
// front loop, and puts A and B back in their places for the caller. With
// forks the front loop may be meshed on another worker meanwhile
// (mesh/split_fork.h).
void split_and_mesh(const LoopTask& task, const double* table, const SplitLine& s,
                    PartitionOptions options) {
    Node& A = *s.a;
    Node& B = *s.b;
    const uint32_t n = task.node_count;
    const NodePlace a_kept = place_of(A);
    const NodePlace b_kept = place_of(B);

    A.next = &B;
    B.prev = &A;
    Segment line{&A, &B, s.length};
    const size_t range = open_split_range(meshing_node_pool().count());
    const int H =
        current_ops.line_subdivision(line, s.ideal, static_cast<int>(s.count), NODE_OPEN);
    A.degree += 1;
    B.degree += 1;
    draw_segment(A, B);

    LoopTask back{s.back_area2, n - s.k + H, &A, table};
    set_end_angle(A, s.a2, options.reflex);
    set_end_angle(B, s.a4, options.reflex);
    const int32_t nodes_before = meshing_node_pool().count();
    const int32_t elements_before = meshing_element_pool().count();
    mesh_split_parts({&A, &B, a_kept.next, b_kept.prev, n,
                      [&] { mesh_sub_loop(back, options.reflex); },
                      [&](Node& a, Node& b) {
                          set_end_angle(a, s.a1, options.reflex);
                          set_end_angle(b, s.a3, options.reflex);
                          LoopTask front{s.front_area2, s.k + H, &b, table};
                          mesh_sub_loop(front, options.reflex);
                      },
                      [&] { return options.symmetry && mirror_applies(s, n, a_kept.next, a_kept.prev); },
                      [&] { mirror_back_loop(A, B, n, a_kept.next, a_kept.prev, nodes_before, elements_before); }});
    close_split_range(range, meshing_node_pool().count());

    put_place(A, a_kept);
    put_place(B, b_kept);
    if (options.reflex) {
        mark_reflex(A);
        mark_reflex(B);
    }
}

}  // namespace

void allow_last_resort_split(bool allowed) { last_resort_allowed = allowed; }

void no_split_line(const Node& first) {
    dump_loop(first);
    wait_for_key();
    const uint32_t domain = domain_number(first);
    if (domain == 0) report_error(Message::NoSplitLine);
    report_error(Message::NoSplitLine, "  in domain " + std::to_string(domain));
}

void partition_loop(LoopTask& task, PartitionOptions options) {
    if (task.node_count == 4) {
        make_element(task);
        release_loop_watches();
        return;
    }
    const double* table = table_in_use(task);
    if (options.reflex && !has_reflex_node(task.first)) {
        stage_slots.mesh_loop(task);
        return;
    }
    SplitLine s;
    if (!find_split_line(task, table, options.reflex, s) &&
        !find_relaxed_split_line(task, table, s))
        no_split_line(*task.first);
    split_and_mesh(task, table, s, options);
}
