// The exports of the finished mesh: what the formats share, and the choice by suffix.
#include "io/export_mesh.h"

#include <map>

#include "base/assertion.h"
#include "base/error.h"
#include "base/settings.h"
#include "base/run_shape.h"
#include "io/export_formats.h"
#include "io/export_parts.h"
#include "io/output_file.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/nodes.h"

std::vector<int32_t> live_places() {
    std::vector<int32_t> places(static_cast<size_t>(node_pool.count()) + 1, -1);
    int32_t place = 0;
    for_each_live_node([&](const Node& n) {
        if (n.number >= 0 && n.number <= node_pool.count()) places[n.number] = place;
        place += 1;
    });
    return places;
}

static std::string group_name(const std::map<uint32_t, std::string>& names, const char* prefix, uint32_t n) {
    auto found = names.find(n);
    return found != names.end() ? found->second : prefix + std::to_string(n);
}

std::string code_name(uint32_t c) { return group_name(settings.code_names, "code_", c); }
std::string domain_name(uint32_t d) { return group_name(settings.domain_names, "domain_", d); }

// The numbers from 1 marked in used.
static std::vector<uint32_t> marked(const std::vector<bool>& used) {
    std::vector<uint32_t> numbers;
    for (uint32_t n = 1; n < used.size(); ++n)
        if (used[n]) numbers.push_back(n);
    return numbers;
}

static void mark(std::vector<bool>& used, uint32_t n) {
    if (n >= used.size()) used.resize(n + 1);
    used[n] = true;
}

std::vector<uint32_t> codes_used(const std::vector<CodedEdge>& edges) {
    std::vector<bool> used;
    for (const CodedEdge& edge : edges) mark(used, edge.code);
    return marked(used);
}

std::vector<uint32_t> domains_used() {
    std::vector<bool> used;
    for_each_live_element([&](const Element& e) { mark(used, drawn_domain(e)); });
    return marked(used);
}

bool statistics_ran() { return run_shape.statistics; }

// Every caller names a known format.
static void write_format(OutputFile& f, const std::string& name) {
    const ExportFormat* format = export_format_of(name);
    KIROM_ASSERT(format);
    format->write(f);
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
