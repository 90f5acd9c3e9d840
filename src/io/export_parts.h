// What the exports of the finished mesh share, and the writers of each format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/coded_edges.h"

class OutputFile;

// What the exports of the finished mesh share.

// For every node number, the node's place among the live nodes in pool order
// (the order every export lists them in); -1 for numbers of no live node.
std::vector<int32_t> live_places();

// The name of code c's group (its Name line, or "code_C") and of domain d's
// (its Material line, or "domain_D").
std::string code_name(uint32_t c);
std::string domain_name(uint32_t d);

// The codes and the domains that the coded edges and the elements use, by
// ascending number.
std::vector<uint32_t> codes_used(const std::vector<CodedEdge>& edges);
std::vector<uint32_t> domains_used();

// Whether the statistics stage ran and gave every element its distortion
// and size log ratio.
bool statistics_ran();

// The writers of the formats (export_formats.h lists them by suffix).
void write_msh(OutputFile& f);
void write_vtu(OutputFile& f);
void write_svg(OutputFile& f);
