// The mesh edges on coded contour sides.
#include "store/coded_edges.h"

#include <map>
#include <utility>

#include "store/blocks.h"
#include "store/contour.h"
#include "store/stitch.h"

namespace {

// The nodes placed on one coded side, from its start to its end.
struct SideRow {
    uint32_t code;
    bool shared;
    std::vector<Node*> nodes;
};

// In side list order.
std::vector<SideRow> rows;

// The code of the copy drawn first (the lower domain number), or the other
// copy's when that is 0.
uint32_t side_code(const ContourSide& s) {
    uint32_t own = node_code(s.start->flags);
    if (!s.twin_domain) return own;
    uint32_t twin = node_code(s.twin_start->flags);
    bool own_first = s.domain->number <= s.twin_domain->number;
    uint32_t first = own_first ? own : twin;
    uint32_t other = own_first ? twin : own;
    return first ? first : other;
}

SideRow row_of(const ContourSide& s) {
    SideRow row{side_code(s), s.twin_domain != nullptr, {s.start}};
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

void add_row_edges(const SideRow& row, std::vector<CodedEdge>& edges) {
    const Node* before = nullptr;
    for (Node* n : row.nodes) {
        const Node* p = merge_survivor(n);
        if (p->flags & NODE_DELETED) continue;
        if (before && before != p && joined(*before, *p)) edges.push_back({row.code, before, p, row.shared});
        before = p;
    }
}

// The unshared rows by where they leave their first vertex: its survivor
// and the node after it.
using RowStarts = std::map<std::pair<const Node*, const Node*>, size_t>;

RowStarts row_starts() {
    RowStarts starts;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].shared) starts.emplace(std::make_pair(merge_survivor(rows[i].nodes[0]), rows[i].nodes[1]), i);
    return starts;
}

// Adds the unshared rows of code c that follow one another along the
// stitched boundary from vertex v on, as long as v carries c: the order in
// which the contour dump walks them.
void follow(const Node* v, uint32_t c, const RowStarts& starts, std::vector<char>& added,
            std::vector<CodedEdge>& edges) {
    while (!(v->flags & NODE_DELETED) && node_code(v->flags) == c) {
        auto found = starts.find({v, v->next});
        if (found == starts.end() || added[found->second] || rows[found->second].code != c) return;
        added[found->second] = 1;
        add_row_edges(rows[found->second], edges);
        v = rows[found->second].nodes.back();
    }
}

}  // namespace

void record_side_rows() {
    rows.clear();
    for (const ContourSide* s : side_list())
        if (side_code(*s) > 0) rows.push_back(row_of(*s));
}

std::vector<CodedEdge> coded_edges() {
    std::vector<CodedEdge> edges;
    RowStarts starts = row_starts();
    std::vector<char> added(rows.size(), 0);
    uint32_t top = 0;
    for (const SideRow& row : rows) top = row.code > top ? row.code : top;
    for (uint32_t c = 1; c <= top; ++c) {
        // Unshared sides in runs from the first side of each, then the
        // shared ones.
        for (size_t i = 0; i < rows.size(); ++i) {
            const SideRow& row = rows[i];
            if (row.code != c || added[i] || row.shared) continue;
            added[i] = 1;
            add_row_edges(row, edges);
            follow(row.nodes.back(), c, starts, added, edges);
        }
        for (const SideRow& row : rows)
            if (row.code == c && row.shared) add_row_edges(row, edges);
    }
    return edges;
}

void reset_side_rows() {
    rows.clear();
    rows.shrink_to_fit();
}
