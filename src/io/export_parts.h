// What the exports of the finished mesh share, and the writers of each format.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct Node;
class OutputFile;

// What the exports of the finished mesh share.

// One edge of a coded side, as the contour dump listed it.
struct CodedEdge {
    uint32_t code;
    const Node* a;
    const Node* b;
};

// The edges of every coded side, by code, in dump order: consecutive nodes of
// every chain of the dump.
std::vector<CodedEdge> coded_edges();

// For every node number, the node's place among the live nodes in pool order
// (the order every export lists them in); -1 for numbers of no live node.
std::vector<int32_t> live_places();

// Whether the statistics stage ran and gave every element its distortion
// and size log ratio.
bool statistics_ran();

// The file types an export can have, by suffix.
bool export_suffix_is(std::string_view name, std::string_view suffix);

void write_msh(OutputFile& f);
void write_vtu(OutputFile& f);
void write_svg(OutputFile& f);
