// The default renumber stage: numbering in pool order.
#pragma once

// Numbers live elements 1 .. live_element_count in pool order, then live
// nodes by their first element; sets both live counts.
void renumber_standard();
