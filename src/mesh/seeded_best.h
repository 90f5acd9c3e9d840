// The split search's rule for the best pair, started from a guess of the
// best score instead of from nothing.
#pragma once
#include "store/geometry_ops.h"

// In enumeration order, a pair becomes the best when its score is below the
// best score so far less the tie margin EPS. From a guess U, every pair
// scoring U or more is skipped: the best so far is then unknown but at least
// U, so a pair scoring below U - EPS surely becomes the best, and from that
// pair on the rule runs as from nothing. A pair scoring in [U - EPS, U) while
// the best is unknown may or may not have become the best: the result is
// then not known (ambiguous), nor is it when no pair scored below U - EPS;
// the search must then run from nothing.
class SeededBest {
public:
    explicit SeededBest(double guess) : guess_(guess) {}

    // Pairs scoring this or more cannot become the best.
    double threshold() const { return known_ ? score_ - EPS : guess_; }

    // A pair that scored below threshold(): whether it becomes the best.
    bool offer(double score) {
        if (known_ ? score < score_ - EPS : score < guess_ - EPS) {
            known_ = true;
            score_ = score;
            return true;
        }
        if (!known_) ambiguous_ = true;
        return false;
    }

    // Whether the pairs offered gave the best as the rule from nothing does.
    bool exact() const { return known_ && !ambiguous_; }

private:
    double guess_;
    double score_ = 0;
    bool known_ = false;
    bool ambiguous_ = false;
};
