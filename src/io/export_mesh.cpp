// The exports of the finished mesh: what the formats share, and the choice by suffix.
#include "io/export_mesh.h"

#include "base/error.h"
#include "base/stage_slots.h"
#include "io/dumped_chains.h"
#include "io/export_parts.h"
#include "io/output_file.h"
#include "mesh/validity.h"
#include "store/nodes.h"

std::vector<CodedEdge> coded_edges() {
    std::vector<CodedEdge> edges;
    for (uint32_t c = 1; c <= dumped_chains.size(); ++c)
        for (const NodeChain& chain : dumped_chains[c - 1])
            for (size_t i = 1; i < chain.size(); ++i) edges.push_back({c, chain[i - 1], chain[i]});
    return edges;
}

std::vector<int32_t> live_places() {
    std::vector<int32_t> places(static_cast<size_t>(node_pool.count()) + 1, -1);
    int32_t place = 0;
    for_each_live_node([&](const Node& n) {
        if (n.number >= 0 && n.number <= node_pool.count()) places[n.number] = place;
        place += 1;
    });
    return places;
}

bool statistics_ran() { return stage_slots.check_mesh == check_validity_with_statistics; }

bool export_suffix_is(std::string_view name, std::string_view suffix) {
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

bool export_format_known(const std::string& name) {
    return export_suffix_is(name, ".msh") || export_suffix_is(name, ".vtu") || export_suffix_is(name, ".svg");
}

static void write_format(OutputFile& f, const std::string& name) {
    if (export_suffix_is(name, ".msh"))
        write_msh(f);
    else if (export_suffix_is(name, ".vtu"))
        write_vtu(f);
    else
        write_svg(f);
}

void write_export(const std::string& name) {
    OutputFile f;
    f.open_or_fail(name);
    write_format(f, name);
    f.finish();
}

std::string export_text(const std::string& name) {
    OutputFile f;
    f.open_memory();
    write_format(f, name);
    f.close();
    return f.text();
}
