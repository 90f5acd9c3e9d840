// Edits of the elements around a node, shared by the cosmetics rules.
#pragma once
#include <cstdint>

#include "store/records.h"

// True when n has exactly k edges and k elements, as a finished interior
// node with k elements has.
bool has_edges_and_elements(const Node& n, int32_t k);

// Takes e out of n's element list, lowering element_count and degree by one;
// nothing happens when e is not listed.
void remove_element(Node& n, const Element* e);

// Puts now in the place of old in n's element list; counts stay.
void replace_element(Node& n, const Element* old, Element* now);
