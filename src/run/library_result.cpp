// The finished mesh copied out of the program-wide tables.
#include <vector>

#include "base/run_outcome.h"
#include "base/settings.h"
#include "io/dumped_chains.h"
#include "io/export_mesh.h"
#include "io/export_parts.h"
#include "io/node_coordinates.h"
#include "mesh/mesh_quality.h"
#include "mesh/validity.h"
#include "run/library_run.h"
#include "store/elems.h"
#include "store/live_counts.h"
#include "store/nodes.h"

namespace {

kirom::Summary summary(const StatsLine& l) { return {l.mean, l.deviation, l.max, l.min, l.count}; }

void collect_boundary(kirom::Mesh& m, const std::vector<int32_t>& places) {
    for (std::size_t c = 0; c < dumped_chains.size(); ++c) {
        if (dumped_chains[c].empty()) continue;
        kirom::Boundary& b = m.boundary[static_cast<int>(c + 1)];
        for (const NodeChain& chain : dumped_chains[c]) {
            for (std::size_t i = 0; i < chain.size(); ++i) {
                auto place = static_cast<uint32_t>(places[chain[i]->number]);
                b.nodes.push_back(place);
                if (i > 0) b.edges.push_back({b.nodes[b.nodes.size() - 2], place});
            }
        }
    }
}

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
        out.domain = e.domain;
        m.elements.push_back(out);
    });
    collect_boundary(m, places);
    collect_statistics(m);
    if (o.keep_exports)
        for (const char* suffix : {".msh", ".vtu", ".svg"}) m.exports[suffix] = export_text(std::string("x") + suffix);
    return m;
}
