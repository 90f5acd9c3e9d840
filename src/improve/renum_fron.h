// The Renum stage: element numbering in breadth-first layers.
#pragma once

// Numbers live elements in breadth-first layers through shared nodes,
// starting at the first live element in pool order; a piece that shares no
// node with those numbered so far starts at its first element in pool order.
// Then numbers the live nodes by their first element; sets both live counts.
void renumber_frontal();
