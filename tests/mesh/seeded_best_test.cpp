// The best-pair rule started from a guess gives the pair the rule from
// nothing gives, or says it cannot; started from a score, it is that rule.
#include "mesh/seeded_best.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The index of the best pair by the rule from nothing: a score becomes the
// best when below the best so far less EPS. -1 when none.
int plain_rule(const std::vector<double>& scores) {
    double best = 1.0e9;
    int chosen = -1;
    for (size_t i = 0; i < scores.size(); ++i)
        if (scores[i] < best - EPS) {
            best = scores[i];
            chosen = static_cast<int>(i);
        }
    return chosen;
}

// The same by a SeededBest, offering only the scores below its threshold as
// the search does; -2 where the rule is not exact.
int by_rule(const std::vector<double>& scores, SeededBest rule) {
    int chosen = -1;
    for (size_t i = 0; i < scores.size(); ++i)
        if (scores[i] < rule.threshold() && rule.offer(scores[i])) chosen = static_cast<int>(i);
    return rule.exact() ? chosen : -2;
}

TEST(SeededBest, GivesThePlainRulesPairOrSaysItCannot) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int exact = 0, not_exact = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        // Scores in chains of near ties, a fraction of EPS to a few EPS apart.
        std::vector<double> scores;
        double s = 0.5 + unit(rng);
        const int count = 1 + trial % 40;
        for (int i = 0; i < count; ++i) {
            s += (unit(rng) < 0.5 ? -1 : 1) * EPS * 3 * unit(rng);
            scores.push_back(unit(rng) < 0.2 ? s + unit(rng) : s);
        }
        double low = scores[0];
        for (double v : scores) low = std::min(low, v);
        // Guesses around the lowest score, in steps of a fraction of EPS.
        const double guess = low + EPS * (6 * unit(rng) - 1);
        ASSERT_EQ(by_rule(scores, SeededBest::from_score(1.0e9)), plain_rule(scores));
        const int seeded = by_rule(scores, SeededBest::from_guess(guess));
        if (seeded == -2) {
            ++not_exact;
            continue;
        }
        ++exact;
        ASSERT_EQ(seeded, plain_rule(scores)) << "trial " << trial;
    }
    // Both outcomes occur in these near ties.
    EXPECT_GT(exact, 5000);
    EXPECT_GT(not_exact, 500);
}

TEST(SeededBest, WhenTheGuessDecides) {
    struct Case {
        std::vector<double> scores;
        double guess;
        int expected;  // -2: not exact
    };
    const double s = 0.25;
    const Case cases[] = {
        {{s + 1, s, s + 0.5}, s + 2 * EPS, 1},         // the lowest is surely the best
        {{s + 1, s}, s + EPS / 2, -2},                 // the lowest may tie the unknown best
        {{s + 1, s}, s, -2},                           // no pair below the guess
        {{s + 1.5 * EPS, s}, s + 2 * EPS, -2},         // an earlier near tie is unknown
        {{s + 3 * EPS, s + 1.5 * EPS, s}, s + 4.5 * EPS, 2},  // known from the first on
        {{}, 1.0, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(by_rule(c.scores, SeededBest::from_guess(c.guess)), c.expected);
}

}  // namespace
