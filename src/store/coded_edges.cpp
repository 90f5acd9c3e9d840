// The mesh edges on coded contour sides.
#include "store/coded_edges.h"

#include <algorithm>
#include <unordered_set>

#include "store/blocks.h"
#include "store/stitch.h"

namespace {

// The nodes placed on one coded side, from its start to its end.
struct SideRow {
    uint32_t code;
    bool shared;
    std::vector<Node*> nodes;
};

std::vector<SideRow> rows;

// The code of the copy drawn first, met in domain d, or the other copy's
// when that is 0.
uint32_t side_code(const ContourSide& s, const Domain* d) {
    uint32_t own = node_code(s.start->flags);
    if (!s.twin_domain) return own;
    uint32_t twin = node_code(s.twin_start->flags);
    uint32_t first = d == s.domain ? own : twin;
    uint32_t other = d == s.domain ? twin : own;
    return first ? first : other;
}

SideRow row_of(const ContourSide& s, uint32_t code) {
    SideRow row{code, s.twin_domain != nullptr, {s.start}};
    for (Node* p = s.start->next; p != s.end && p != s.start; p = p->next) row.nodes.push_back(p);
    row.nodes.push_back(s.end);
    return row;
}

// Whether a live element has a and b as neighbouring corners.
bool joined(const Node& a, const Node& b) {
    for (int32_t i = 0; i < a.element_count; ++i) {
        const Element& e = *a.elements[i];
        if (e.flags & ELEM_DELETED) continue;
        int32_t k = corner_position(e, &a);
        if (k >= 0 && (e.nodes[(k + 1) % 4] == &b || e.nodes[(k + 3) % 4] == &b)) return true;
    }
    return false;
}

}  // namespace

void record_side_rows() {
    rows.clear();
    // A shared side is in both domains' side arrays: kept once, where it is
    // first met, as its own domain's loop runs.
    std::unordered_set<const ContourSide*> seen;
    for (Domain* d : domain_table.entries)
        for (uint32_t i = 0; i < d->side_count; ++i) {
            const ContourSide* s = d->sides[i];
            if (!seen.insert(s).second) continue;
            uint32_t code = side_code(*s, d);
            if (code > 0) rows.push_back(row_of(*s, code));
        }
    std::stable_sort(rows.begin(), rows.end(), [](const SideRow& r, const SideRow& t) { return r.code < t.code; });
}

std::vector<CodedEdge> coded_edges() {
    std::vector<CodedEdge> edges;
    for (const SideRow& row : rows) {
        const Node* before = nullptr;
        for (Node* n : row.nodes) {
            const Node* p = merge_survivor(n);
            if (p->flags & NODE_DELETED) continue;
            if (before && before != p && joined(*before, *p)) edges.push_back({row.code, before, p, row.shared});
            before = p;
        }
    }
    return edges;
}

void reset_side_rows() {
    rows.clear();
    rows.shrink_to_fit();
}
