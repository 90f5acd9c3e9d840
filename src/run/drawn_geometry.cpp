// The drawn loops' faults, named, and their splits.
#include "run/drawn_geometry.h"

#include <cstdio>
#include <string>

#include "base/console.h"
#include "base/error.h"
#include "io/vertex_places.h"
#include "store/blocks.h"
#include "store/drawn_loops.h"
#include "store/drawn_overlap.h"
#include "store/side_split.h"
#include "store/unit_scale.h"

namespace {

std::string point_text(const Point& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", length_out(p.x), length_out(p.y));
    return text;
}

std::string side_text(const SidePlace& s) {
    uint32_t n = domain_table[s.domain].side_count;
    return "side from vertex " + std::to_string(s.side) + " to vertex " + std::to_string((s.side + 1) % n);
}

std::string domain_text(uint32_t domain) { return "domain " + std::to_string(domain + 1); }

std::string fault_text(const DrawnFault& f) {
    std::string first = domain_text(f.side.domain) + ", " + side_text(f.side);
    switch (f.kind) {
        case LoopFault::OneVertex:
            return domain_text(f.side.domain) + " has one vertex: a loop needs three, or two joined by an arc";
        case LoopFault::TwoStraightSides:
            return domain_text(f.side.domain) + " has two vertices joined by two straight sides, which enclose no area";
        case LoopFault::ZeroLength:
            return first + " has zero length at " + point_text(f.at);
        default:
            break;
    }
    const char* verb = f.kind == LoopFault::Crosses ? " crosses " : f.kind == LoopFault::Touches ? " touches " : " runs along ";
    std::string second = side_text(f.other);
    if (f.other.domain != f.side.domain) second = domain_text(f.other.domain) + ", " + second;
    return first + verb + second + " at " + point_text(f.at);
}

}  // namespace

void check_drawn_geometry() {
    DrawnLoops loops = examine_drawn_loops();
    const DrawnFault& f = loops.fault;
    if (f.kind != LoopFault::None)
        report_error(Message::CorruptInputFile, "  " + vertex_place(f.side.domain, f.side.side) + fault_text(f));
    for (const SideSplit& s : loops.splits)
        console_printf("  %s, %s split at %s to meet %s\n", domain_text(s.side.domain).c_str(), side_text(s.side).c_str(),
                       point_text(s.at).c_str(), domain_text(s.meeting).c_str());
    std::vector<uint32_t> after;
    for (std::size_t k = 0; k < loops.splits.size(); ++k) {
        after.push_back(loops.splits[k].side.side);
        bool last = k + 1 == loops.splits.size() || loops.splits[k + 1].side.domain != loops.splits[k].side.domain;
        if (last) {
            insert_vertex_places(loops.splits[k].side.domain, after);
            after.clear();
        }
    }
    split_drawn_sides(loops.splits);
    DrawnOverlap o = find_drawn_overlap();
    if (o.found)
        report_error(Message::CorruptInputFile, "  " + vertex_place(o.side.domain, o.side.side) + domain_text(o.side.domain) +
                                                    " overlaps " + domain_text(o.other) + " at " + point_text(o.at));
}
