#pragma once

// kirom_bench --drawn-loops: the seconds the check of the drawn loops takes
// on large inputs (one loop of 10^5 vertices, combs, grids of 10^4
// domains, a wall of T-junctions). Returns the exit status.
int run_drawn_loops_bench();
