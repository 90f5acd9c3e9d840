#pragma once

// Removes irregular interior nodes (doublets, diagonal and adjacent pairs of
// three-edge nodes) until a pass changes nothing.
void run_cosmetics();
