// The cosmetics stage: its rules repeated until they change nothing.
#include "mesh/cosmetics.h"

void run_cosmetics() {
    int32_t changed;
    do {
        remove_doublet_nodes();
        int32_t collapsed = collapse_diagonal_pairs();
        int32_t merged = merge_adjacent_pairs();
        changed = collapsed + merged;
    } while (changed != 0);
}
