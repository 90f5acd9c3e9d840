// The printout of a loop that cannot be split.
#pragma once

struct Node;

// Prints the loop starting at first to standard error as "(x,y)" pairs,
// flagging every node whose prev is not the node printed before it; no line
// breaks. Stops with "Crash !!!!!!!!!!!!" after 4001 nodes beyond the
// first, so a loop that never closes cannot print forever; the caller's own
// report follows.
void dump_loop(const Node& first);
