// The chains the contour dump wrote.
#include "io/dumped_chains.h"

std::vector<std::vector<NodeChain>> dumped_chains;

void reset_dumped_chains() { dumped_chains.clear(); }
