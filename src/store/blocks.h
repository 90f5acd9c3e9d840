// Domain and the table of the domains read.
#pragma once
#include <cstdint>
#include <vector>

#include "store/geometry_ops.h"
#include "store/records.h"

// One domain: a closed loop of contour sides and its geometry operations.
struct Domain {
    Node* first;
    uint32_t side_count;
    ContourSide** sides;  // side i runs from vertex i to vertex i + 1
    GeometryOps ops;
    uint32_t number;  // place in the table, from 1
};

// The number of the domain whose geometry applies to n, 0 without one.
inline uint32_t domain_number(const Node& n) { return n.domain ? n.domain->number : 0; }

// The domain the user drew an element in (from 1), as the exports and the
// library give it.
inline uint32_t drawn_domain(const Element& e) { return e.domain; }

// The domains of every contour file read, in reading order. Entries are
// zero-filled when made and never move.
struct DomainTable {
    uint32_t count() const { return static_cast<uint32_t>(entries.size()); }
    Domain& operator[](uint32_t i) { return *entries[i]; }
    std::vector<Domain*> entries;
};

extern DomainTable domain_table;

// Appends n zero-filled domains to the table and returns the first of them.
// A second contour file thus adds its domains after those of the first.
Domain* new_domains(uint32_t n);

// Number of domains in the table.
uint32_t domain_count();

// Copies d's geometry operations into the current set.
void use_domain_ops(const Domain& d);

void reset_domains();
