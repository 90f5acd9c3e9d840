// Meshing a loop by recursive split lines, the core of the four mesher entries.
#pragma once

struct LoopTask;
struct Node;

// What distinguishes the four mesher entries.
struct PartitionOptions {
    bool symmetry;  // mirror symmetric halves instead of meshing the front part
    bool reflex;    // visibility test, NODE_REFLEX upkeep on split-line ends,
                    // sub-loops through mesh_loop_reflex (else mesh_loop)
};

// Fills the task's loop with elements: a 4-node loop becomes one element,
// any other is split along its best chord and both parts are meshed through
// the stage slot. On return the loop's prev, next, angle and area_term are as
// on entry; weights, degrees, flags and element lists have changed. No chord
// at all ends the program with message 7 after printing the loop.
void partition_loop(LoopTask& task, PartitionOptions options);

// Prints the loop from first, reads a key and ends the program with
// message 7: the loop has no split line.
[[noreturn]] void no_split_line(const Node& first);

// Whether the relaxed search may end in the last resort search
// (split_search.h); allowed unless turned off, as the probes that choose
// between ways of meshing an input do, so that they choose as they did
// before it existed and only the run that follows may need it.
void allow_last_resort_split(bool allowed);
