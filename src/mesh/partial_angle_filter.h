// A cheap test that rules out chords failing the split search's partial-angle test.
#pragma once
#include <cstdint>
#include <vector>

#include "mesh/loop_task.h"

// The loop's nodes in enumeration order with, per node, what the test of
// its partial angles needs: as a chord's start A (the angle from A->next to
// the chord, and A's angle less it) and as its end B (the angle from B->prev
// to the chord, and B's angle less it). Each partial angle must reach
// min_angle. The test works on the default angle_at formula without its arc
// cosine: it compares the chord's cosine, squared with its sign, against
// thresholds that keep 10^-6 clear of each limit angle, and rules a chord out
// only where the exact angle surely fails. So every chord it rules out is one
// that the exact test rejects too. Reads the loop once, changes nothing.
class PartialAngleFilter {
public:
    PartialAngleFilter(const LoopTask& task, double min_angle);

    Node* node(uint32_t i) const { return nodes_[i]; }

    // For every j from i + 2 to the end, keep[j] = 0 when the chord from node
    // i to node j surely fails at node i, else 1.
    void mark_row(uint32_t i, double* keep) const;
    // False when the chord from node i to node j surely fails at node j.
    bool end_may_pass(uint32_t i, uint32_t j) const;

private:
    // A node's thresholds of the signed squared cosine: for the angle below
    // min_angle (low), above the node's angle less min_angle (high), and,
    // where the angle is measured the other way round (2 pi less it), for
    // that above the node's angle less min_angle (other).
    struct Limits {
        double low, high, other;
    };
    // One side's test: the fixed leg (fx, fy) and the limits scaled by its
    // squared length.
    struct Leg {
        double fx, fy;
        double low, high, other;
    };
    static Leg leg(double fx, double fy, const Limits& limits);

    uint32_t n_;
    std::vector<Node*> nodes_;
    std::vector<double> x_, y_;
    std::vector<Leg> start_, end_;
};

// Whether the filter's arithmetic is safe on this loop: every coordinate
// finite and at most 10^60 in magnitude, so no product it forms overflows.
bool partial_angle_filter_applies(const LoopTask& task);
