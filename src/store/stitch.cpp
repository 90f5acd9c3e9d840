// Stitching of shared sides: the twin's nodes merged into the side's own.
#include "store/stitch.h"

#include "store/contour.h"

Node* merge_survivor(Node* n) {
    while (n->merged_into) n = n->merged_into;
    return n;
}

void merge(Node& survivor, Node& vanishing) {
    survivor.degree = survivor.degree + vanishing.degree - 2;
    move_elements(vanishing, survivor);
    vanishing.flags |= NODE_DELETED;
}

namespace {

constexpr uint32_t CONTOUR_BITS = NODE_OPEN | NODE_VERTEX | NODE_CONTOUR;

void stitch_side(const ContourSide& s, bool keep_contour_flags) {
    Node* A0 = merge_survivor(s.start);
    Node* A1 = merge_survivor(s.end);
    Node* B0 = merge_survivor(s.twin_start);
    Node* B1 = merge_survivor(s.twin_end);
    // The twin's row runs from B0 (at A1) to B1 (at A0): walk it backwards.
    Node* q = B1->prev;
    for (Node* p = A0->next; p != A1; p = p->next, q = q->prev) {
        if (p == q) continue;
        merge(*p, *q);
        // Recorded for the contour dump: a stale loop link can still lead
        // to the vanished node, which then stands for its survivor.
        q->merged_into = p;
        if (!keep_contour_flags) p->flags &= ~CONTOUR_BITS;
    }
    // An end whose two copies are already one node (merged through another
    // shared side) is enclosed now: the joined loop passes it by, so only
    // the ends that were apart are linked across.
    bool start_apart = A0 != B1;
    bool end_apart = A1 != B0;
    if (start_apart) {
        merge(*A0, *B1);
        B1->merged_into = A0;
    }
    if (end_apart) {
        merge(*A1, *B0);
        B0->merged_into = A1;
    }
    if (start_apart) {
        A0->next = B1->next;
        A0->next->prev = A0;
    }
    if (end_apart) {
        A1->prev = B0->prev;
        A1->prev->next = A1;
    }
}

// Cuts always drop their contour flags, inclusions' sides always keep them.
void stitch_all(bool keep_contour_flags, bool cuts_only) {
    for (ContourSide* s : side_list())
        if (s->twin_domain && (s->cut || !cuts_only)) stitch_side(*s, (keep_contour_flags && !s->cut) || s->interface);
}

}  // namespace

void stitch_shared_sides() { stitch_all(false, false); }
void stitch_shared_sides_quietly() { stitch_all(true, false); }
void stitch_cut_sides() { stitch_all(false, true); }
