// The places of the vertices read.
#include "io/vertex_places.h"

namespace {

struct DomainPlaces {
    std::string name;
    bool listed = false;
    uint32_t list_index = 0;
    std::vector<long> vertices;
};

std::vector<DomainPlaces> places;

}  // namespace

void place_domain(uint32_t domain, const std::string& name, bool listed, uint32_t list_index) {
    if (places.size() <= domain) places.resize(domain + 1);
    places[domain] = {name, listed, list_index, {}};
}

void place_vertex(uint32_t domain, long line_or_index) { places[domain].vertices.push_back(line_or_index); }

std::string vertex_place(uint32_t domain, uint32_t vertex) {
    if (domain >= places.size() || vertex >= places[domain].vertices.size()) return "";
    const DomainPlaces& p = places[domain];
    std::string mark = std::to_string(p.vertices[vertex]);
    if (p.listed) return "in domains[" + std::to_string(p.list_index) + "][" + mark + "]: ";
    return "in \"" + p.name + "\", line " + mark + ": ";
}

void insert_vertex_places(uint32_t domain, const std::vector<uint32_t>& after) {
    if (domain >= places.size()) return;
    std::vector<long>& old = places[domain].vertices;
    std::vector<long> grown;
    grown.reserve(old.size() + after.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < old.size(); ++k) {
        grown.push_back(old[k]);
        for (; next < after.size() && after[next] == k; ++next) grown.push_back(old[k]);
    }
    old = std::move(grown);
}

void reset_vertex_places() { places.clear(); }
