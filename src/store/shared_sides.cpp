// Folding of sides shared by two domains.
#include "store/shared_sides.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "base/run_shape.h"
#include "base/stage_slots.h"
#include "store/blocks.h"
#include "store/contour.h"
#include "store/plane_cell.h"

namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// Where each side sits in its domain's sides array.
using SidePlaces = std::unordered_map<const ContourSide*, uint32_t>;

SidePlaces places_in_domains() {
    SidePlaces places;
    for (Domain* d : domain_table.entries)
        for (uint32_t i = 0; i < d->side_count; ++i) places.try_emplace(d->sides[i], i);
    return places;
}

void fold(ContourSide& kept, ContourSide& twin, const SidePlaces& places) {
    kept.twin_start = twin.start;
    kept.twin_end = twin.end;
    kept.twin_domain = twin.domain;
    auto found = places.find(&twin);
    if (found != places.end() && twin.domain->sides[found->second] == &twin)
        twin.domain->sides[found->second] = &kept;
}

// Two cuts are the same cut when the default test says so.
bool sides_join(const ContourSide& s, const ContourSide& t) {
    if (s.cut && t.cut) return sides_equal_default(s, t);
    return stage_slots.sides_equal(s, t);
}

// Cells of 2^-27 (twice the coincidence tolerance) over the plane. Scaling
// by a power of two is exact, so two points closer than 2^-28 in x fall in
// the same or adjacent columns, and likewise in y.
constexpr double CELLS_PER_UNIT = 134217728.0;  // 2^27

PlaneCell cell_of(const Point& p) { return plane_cell(p, CELLS_PER_UNIT); }

// The list positions of the sides ending in each cell, ascending. Finds the
// twin that a test joining only sides the default test joins would find,
// without comparing every pair.
class EndIndex {
public:
    explicit EndIndex(const std::vector<ContourSide*>& list) : list_(list) {
        for (std::size_t j = 0; j < list.size(); ++j) {
            const Node& e = *list[j]->end;
            if (!std::isnan(e.x) && !std::isnan(e.y)) cells_[cell_of(e)].push_back(j);
        }
    }

    // The first position after k, not removed, whose side equals list[k].
    std::size_t twin_of(std::size_t k, const std::vector<char>& removed) const {
        const Node& s = *list_[k]->start;
        if (std::isnan(s.x) || std::isnan(s.y)) return NONE;
        PlaneCell centre = cell_of(s);
        std::size_t best = NONE;
        for (double dx = -1; dx <= 1; ++dx)
            for (double dy = -1; dy <= 1; ++dy) {
                auto found = cells_.find(PlaneCell{centre.x + dx, centre.y + dy});
                if (found == cells_.end()) continue;
                const std::vector<std::size_t>& at = found->second;
                for (auto j = std::upper_bound(at.begin(), at.end(), k); j != at.end() && *j < best; ++j)
                    if (!removed[*j] && sides_join(*list_[k], *list_[*j])) {
                        best = *j;
                        break;
                    }
            }
        return best;
    }

private:
    const std::vector<ContourSide*>& list_;
    std::unordered_map<PlaneCell, std::vector<std::size_t>, PlaneCellHash> cells_;
};

std::size_t scan_for_twin(const std::vector<ContourSide*>& list, std::size_t k,
                          const std::vector<char>& removed) {
    for (std::size_t j = k + 1; j < list.size(); ++j)
        if (!removed[j] && sides_join(*list[k], *list[j])) return j;
    return NONE;
}

}  // namespace

void fold_shared_sides(std::vector<ContourSide*>& list) {
    SidePlaces places = places_in_domains();
    std::vector<char> removed(list.size(), 0);
    // With the default coincidence, a test that joins only sides the default
    // test joins (that test, or one that joins none) is asked about the
    // sides the end index finds; any other test about every later side.
    const OperationSet coincidence = operation_bit(offsetof(GeometryOps, points_coincide));
    bool indexed = !run_shape.sides_test_replaced && (run_shape.replaced_operations & coincidence) == 0;
    std::optional<EndIndex> index;
    if (indexed) index.emplace(list);
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (removed[k]) continue;
        std::size_t j = index ? index->twin_of(k, removed) : scan_for_twin(list, k, removed);
        if (j == NONE) continue;
        fold(*list[k], *list[j], places);
        removed[j] = 1;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!removed[k]) list[kept++] = list[k];
    list.resize(kept);
}
