// The finished mesh copied out of the program-wide tables.
#include <vector>

#include "base/run_outcome.h"
#include "base/settings.h"
#include "io/export_formats.h"
#include "io/export_mesh.h"
#include "io/export_parts.h"
#include "io/node_coordinates.h"
#include "mesh/mesh_quality.h"
#include "mesh/validity.h"
#include "run/library_run.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/live_counts.h"
#include "store/nodes.h"

namespace {

// The braces fill Summary by position, so this order must follow the order in which its members
// are declared.
kirom::Summary summary(const StatsLine& l) { return {l.mean, l.deviation, l.max, l.min, l.count}; }

// Each code's edges, and their ends once each in the order the edges reach them.
void collect_boundary(kirom::Mesh& m, const std::vector<int32_t>& places) {
    std::vector<bool> listed(m.nodes.size());
    int listed_code = 0;
    for (const CodedEdge& edge : coded_edges()) {
        int code = static_cast<int>(edge.code);
        kirom::Boundary& b = m.boundary[code];
        if (code != listed_code) listed.assign(m.nodes.size(), false);
        listed_code = code;
        auto a = static_cast<uint32_t>(places[edge.a->number]), z = static_cast<uint32_t>(places[edge.b->number]);
        for (uint32_t place : {a, z})
            if (!listed[place]) {
                listed[place] = true;
                b.nodes.push_back(place);
            }
        b.edges.push_back({a, z});
        b.interface.push_back(edge.interface);
    }
}

// The element quality is measured afresh here, while the summaries are read from
// validity_statistics as the last check left them.
void collect_statistics(kirom::Mesh& m) {
    MeshQuality q = measure_mesh_quality();
    const ValidityStatistics& v = validity_statistics;
    m.statistics = {q.invalid_elements, q.worst_distortion, v.measured, summary(v.distortion),
                    summary(v.angles), summary(v.size_log_ratios)};
    m.valid = q.invalid_elements == 0;
}

}  // namespace

kirom::Mesh collect_mesh(const kirom::Options& o) {
    kirom::Mesh m{};
    m.as_asked = !run_not_as_asked();
    m.node_count = static_cast<uint64_t>(live_node_count);
    m.element_count = static_cast<uint64_t>(live_element_count);
    if (settings.write_mesh && settings.mesh_file != "stdout") m.mesh_file = settings.mesh_file;
    if (!o.keep_mesh) {
        if (o.keep_statistics) collect_statistics(m);
        return m;
    }
    // Nodes in the exports' order, found by their numbers.
    std::vector<int32_t> places = live_places();
    for_each_live_node([&](const Node& n) {
        double c[3];
        node_output_coordinates(n, c);
        m.nodes.push_back({c[0], c[1], n.number});
    });
    for_each_live_element([&](const Element& e) {
        kirom::Element out{};
        for (int k = 0; k < 4; ++k) out.nodes[k] = static_cast<uint32_t>(places[e.nodes[k]->number]);
        out.number = e.number;
        out.domain = drawn_domain(e);
        m.elements.push_back(out);
    });
    collect_boundary(m, places);
    for (const auto& [code, name] : settings.code_names) m.code_names[static_cast<int>(code)] = name;
    for (const auto& [domain, name] : settings.domain_names) m.domain_names[static_cast<int>(domain)] = name;
    collect_statistics(m);
    if (o.keep_exports)
        for (const ExportFormat& f : export_formats()) m.exports[f.suffix] = export_text(std::string("x") + f.suffix);
    return m;
}
