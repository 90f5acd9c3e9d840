// The symmetry shortcut of the meshers.
#pragma once
#include <cstdint>

struct Node;
struct SplitLine;

// Walks p forwards and q backwards until they meet; true when every pair of
// node angles and every pair of sides (p, p.next), (q, q.prev) agree within
// 2^-28. Reads only.
bool symmetric_halves(Node* p, Node* q);

// Whether the front part of a split of an n-node loop is the mirror image of
// the back part: n > 6, equal doubled areas and side counts, the split line
// bisecting the angles at both ends, and symmetric_halves from front_start
// (a's next before the split) and back_start (a's prev before the split).
bool mirror_applies(const SplitLine& s, uint32_t n, Node* front_start, Node* back_start);

// Fills the front loop with the mirror image, across the line a-b, of the
// nodes and elements made since nodes_before and elements_before (the mesh of
// the back loop), after the split line has been reversed. Creates one node
// per back-loop node and one element per back-loop element, draws each new
// element, and leaves every front-loop node with its true degree.
void mirror_back_loop(Node& a, Node& b, uint32_t n, Node* front_start, Node* back_start,
                      int32_t nodes_before, int32_t elements_before);
