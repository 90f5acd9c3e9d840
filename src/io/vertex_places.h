// Where each domain's vertices were read, for the lines that name them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The domain at table index `domain` (from 0) is read from the contour file
// `name`, or (listed) is entry `list_index` of the caller's list of domains.
void place_domain(uint32_t domain, const std::string& name, bool listed, uint32_t list_index);
// Its next vertex: the file's line, or the index in the caller's list.
void place_vertex(uint32_t domain, long line_or_index);

// `in "NAME", line N: ` or `in domains[L][V]: ` for vertex `vertex` of the
// domain; empty for a domain read by neither.
std::string vertex_place(uint32_t domain, uint32_t vertex);

// Vertices inserted into the domain's loop: one after each vertex index
// given (ascending, repeats for several), placed where that vertex is.
void insert_vertex_places(uint32_t domain, const std::vector<uint32_t>& after);

void reset_vertex_places();
