// frontal_layer: the preprocess hook of the Frontal keyword.
#pragma once

struct Domain;

// Lays one row of quadrilaterals along the loop of every domain, in table
// order: one element per loop edge, a new node off every boundary node
// (more at reflex corners, none at cut corners), and makes the row's inner
// side, the front, the domain's loop (first, prev, next, angle, area_term,
// weight and flags set; NODE_CONSTRAINED left only on the new front). A
// domain whose loop has fewer than four nodes or corners the layer cannot
// close keeps its loop as it was, without the layer: a warning line names it
// and the run is marked not as asked. Message 1 when the front cannot be
// allocated; warning 24 per domain when a submesh is loaded.
void frontal_layer();

// Merges the front nodes next to each NODE_FRONT node whose angle is below
// 0.17 pi or above pi, in passes over d's loop until one merges nothing:
// the node's successor is deleted into its predecessor, which moves to their
// midpoint and takes its elements and edges. Keeps d.first on the loop and
// the loop data of the nodes round a merge up to date. Throws LayerGivesWay
// when a merge would leave fewer than four nodes.
void clean_front(Domain& d);
