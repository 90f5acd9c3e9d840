#pragma once

struct Node;

// The three coordinates the output files give a node: those of its domain's
// output_coordinates operation, or the default ones for a node without one.
void node_output_coordinates(const Node& n, double out[3]);
