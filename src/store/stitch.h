// Stitching of shared sides, the default stitch_sides stage.
#pragma once
#include "store/records.h"

// For every shared side of the side list, in list order, merges each node of
// the twin's row into the node of the side's own row at the same place (the
// survivor takes the vanishing node's elements and edges; the vanishing node
// gets NODE_DELETED, and its merged_into is set at the two ends), then joins
// the two domains' loops across the side; an end whose copies were already
// one node is enclosed and left out of the joined loop. The merged inner
// nodes become interior nodes (NODE_OPEN, NODE_VERTEX, NODE_CONTOUR cleared).
void stitch_shared_sides();
// The same, but the merged nodes keep their contour flags.
void stitch_shared_sides_quietly();
// Only the cuts between parts of a drawn domain (FixContours joins no
// domains, but a drawn domain's parts are one domain).
void stitch_cut_sides();
// Whatever the stage, a cut's merged nodes become interior nodes and an
// inclusion's keep their contour flags.

// The node that survives n after every merge along merged_into: n itself
// when n was never merged.
Node* merge_survivor(Node* n);

// Moves the vanishing node's elements and edges to the survivor, makes the
// elements' corners refer to the survivor and deletes the vanishing node.
// merged_into is the caller's.
void merge(Node& survivor, Node& vanishing);
