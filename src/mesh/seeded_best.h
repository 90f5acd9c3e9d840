// The split search's rule for the best pair, from a known best score or
// from a guess of it.
#pragma once
#include "store/geometry_ops.h"

// In enumeration order, a pair becomes the best when its score is below the
// best score so far less the tie margin EPS; the search from nothing starts
// from a known score no pair reaches.
//
// From a guess U instead, every pair scoring U or more is skipped: the best
// so far is then unknown but at least U, so a pair scoring below U - EPS
// surely becomes the best, and from that pair on the rule runs as from
// nothing. A pair scoring in [U - EPS, U) while the best is unknown may or
// may not have become the best: the result is then not known (ambiguous),
// nor is it when no pair scored below U - EPS; the search must then run
// from nothing.
class SeededBest {
public:
    static SeededBest from_score(double score) { return SeededBest(score, true); }
    static SeededBest from_guess(double guess) { return SeededBest(guess, false); }

    // Pairs scoring this or more cannot become the best.
    double threshold() const { return known_ ? score_ - EPS : score_; }

    // A pair that scored below threshold(): whether it becomes the best.
    bool offer(double score) {
        if (score < score_ - EPS) {
            known_ = true;
            found_ = true;
            score_ = score;
            return true;
        }
        if (!known_) ambiguous_ = true;
        return false;
    }

    // Whether the pairs offered gave the best as the rule from nothing does.
    bool exact() const { return known_ && !ambiguous_; }
    // Whether a pair became the best.
    bool found() const { return found_; }

private:
    SeededBest(double score, bool known) : score_(score), known_(known) {}
    double score_;  // the best score, or the guess while the best is unknown
    bool known_;
    bool found_ = false;
    bool ambiguous_ = false;
};
