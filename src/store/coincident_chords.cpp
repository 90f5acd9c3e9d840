#include "store/coincident_chords.h"

#include <map>
#include <utility>

namespace {

using Place = std::pair<double, double>;

std::pair<Place, Place> chord_of(const ContourSide& s) {
    Place a{s.start->x, s.start->y}, b{s.end->x, s.end->y};
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

bool one_element(const ContourSide& s) { return s.count == 1 || s.count == -1; }

}  // namespace

void part_coincident_chords(const std::vector<ContourSide*>& list) {
    std::map<std::pair<Place, Place>, std::vector<ContourSide*>> by_chord;
    for (ContourSide* s : list)
        if (one_element(*s)) by_chord[chord_of(*s)].push_back(s);
    for (auto& [chord, group] : by_chord) {
        if (group.size() < 2) continue;
        for (ContourSide* s : group)
            if (s->kind == SIDE_ARC) s->count = -3;
    }
}
