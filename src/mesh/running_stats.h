// Running statistics of a quantity and their printed line.
#pragma once
#include <cstdint>

// Sum, extremes and one-pass mean and squared deviations of a quantity.
struct RunningStats {
    double sum = 0;
    double min = 1.0e9;
    double max = 0;  // meaningful once count > 0
    double mean = 0;
    double m2 = 0;
    uint32_t count = 0;

    // Counts value in the extremes, mean and m2, and adds sum_term to sum.
    void add(double value, double sum_term);
};

// The figures of the statistics line: the mean as sum over n; divisions
// that have no values (n = 0, fewer than two values) and an unseen maximum
// give 0.
struct StatsLine {
    double mean;
    double deviation;
    double max;
    double min;
    uint32_t count;
};
StatsLine stats_line(const RunningStats& s, int32_t n);

// Prints "Mean: ... Std. desv: ... Max: ... Min: ..." with the mean as sum
// over n. Divisions that have no values (n = 0, fewer than two values) and
// an unseen maximum print as 0.
void print_stats_line(const RunningStats& s, int32_t n);
