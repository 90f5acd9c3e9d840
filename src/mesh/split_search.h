// The search for a loop's best split line.
#pragma once
#include <cstdint>

#include "mesh/loop_task.h"
#include "store/geometry_ops.h"

// The best chord of a loop and what its split needs later.
struct SplitLine {
    Node* a;
    Node* b;
    double length;       // |AB|
    uint32_t k;          // sides from a forwards to b (the front part)
    uint32_t count;      // element sides the split line gets
    double ideal;        // real element count of the split line
    double a1, a2;       // a's angle on the front and on the back side
    double a3, a4;       // b's angle on the front and on the back side
    double front_area2;  // twice the area of the front part
    double back_area2;   // twice the area of the back part
};

// How strict the search is: every partial angle at the chord's ends must
// reach min_partial_angle, and with the visibility test a reflex node closer
// to the chord's line than reflex_clearance times its size blocks it.
//
// A last resort search takes, beyond that, only chords that leave both ends
// away from both their sides by more than angle_at gives two directions
// along one line (the parts of a node's angle that a split keeps are
// differences of such angles, and tell nothing below that); in a loop of
// more than 8 nodes, only chords whose split line gives both parts fewer
// nodes than the loop (fewer element sides than the part's own sides), so
// that a recursion of such splits ends; and it runs on one thread and finds
// nothing once more chords than the loop has nodes were blocked: on a loop
// whose sides lie on each other every chord is, at a walk round the loop
// each.
struct SplitQuality {
    double min_partial_angle;
    double reflex_clearance;
    bool last_resort = false;
};
inline constexpr SplitQuality SPLIT_QUALITY_STANDARD{0.1, 0.5};
// Where no chord meets the standard quality, the search runs again with
// these, each looser than the one before, all with the visibility test; the
// last is the last resort, for thin parts (cut off a finely drawn convex
// outline) whose corners are below 0.01, so that every chord of theirs has
// a partial angle below 0.005. A chord that shaves a node off a nearly
// straight run with a split line of two elements gives a loop as large as
// before, whose next such chord is thinner still, without end. The split
// line's count keeps both parts' parity whatever the chord.
inline constexpr SplitQuality SPLIT_QUALITY_RELAXED[] = {
    {0.05, 0.25}, {0.02, 0.1}, {0.005, 0.0}, {1.0e-9, 0.0, true}};

// t[0]*w[0] + ... + t[5]*w[5], accumulated in that order.
inline double weighted_sum6(const double t[6], const double w[6]) {
    double sum = 0.0;
    for (int i = 0; i < 6; ++i) sum = sum + t[i] * w[i];
    return sum;
}

// Moves every guess of a search's best score by this (0 unless set). A
// guess changes only the time a search takes, never the chord it finds. A
// tuning for tests.
void set_split_guess_shift(double shift);

// Scores every chord between two loop nodes at least two sides apart, in
// enumeration order from task.first, with the given weight table; a later
// chord wins only when better by more than 2^-28. With check_visibility a
// chord must also pass split_line_blocked. Reads the loop, changes nothing.
// Returns false when no chord qualifies.
bool find_split_line(const LoopTask& task, const double* weights, bool check_visibility,
                     SplitLine& best, const SplitQuality& quality = SPLIT_QUALITY_STANDARD);
