#include "mesh/running_stats.h"

#include <cmath>
#include <cstdio>

void RunningStats::add(double value, double sum_term) {
    sum = sum + sum_term;
    if (value < min) min = value;
    count += 1;
    if (count == 1) {
        max = value;
        mean = value;
        m2 = 0;
        return;
    }
    if (value > max) max = value;
    double n = count;
    double delta = value - mean;
    m2 = m2 + delta * delta * (n - 1) / n;
    mean = mean + delta / n;
}

void print_stats_line(const RunningStats& s, int32_t n) {
    double mean = n > 0 ? s.sum / n : 0;
    double deviation = s.count > 1 ? std::sqrt(s.m2 / (s.count - 1)) : 0;
    double max = s.count > 0 ? s.max : 0;
    std::fprintf(stderr, "Mean:%8.5lf Std. desv: %8.5lf Max: %8.5lf Min:%8.5lf\n", mean, deviation,
                 max, s.min);
}
