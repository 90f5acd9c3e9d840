#pragma once

struct Node;

// Prints the loop starting at first to standard error as "(x,y)" pairs,
// flagging every node whose prev is not the node printed before it; no line
// breaks. Ends the program with status 1 ("Crash ...") after 4001 nodes
// beyond the first, so a loop that never closes cannot print forever.
void dump_loop(const Node& first);
