// Running statistics of a quantity and their printed line.
#include "mesh/running_stats.h"

#include <cmath>

#include "base/console.h"

// Accumulates values one at a time, then derives the printed figures; sum_term feeds the printed
// mean, while the running mean serves the deviation.
void RunningStats::add(double value, double sum_term) {
    sum = sum + sum_term;
    if (value < min) min = value;
    count += 1;
    if (count == 1) {
        // Replaces the initial 0, so negative values alone still give their true maximum.
        max = value;
        mean = value;
        m2 = 0;
        return;
    }
    if (value > max) max = value;
    double n = count;
    double delta = value - mean;
    // Needs the mean before this value: after 2, adding 4 gives delta 2, m2 2, then mean 3.
    m2 = m2 + delta * delta * (n - 1) / n;
    mean = mean + delta / n;
}

StatsLine stats_line(const RunningStats& s, int32_t n) {
    double mean = n > 0 ? s.sum / n : 0;
    double deviation = s.count > 1 ? std::sqrt(s.m2 / (s.count - 1)) : 0;
    double max = s.count > 0 ? s.max : 0;
    return {mean, deviation, max, s.min, s.count};
}

void print_stats_line(const RunningStats& s, int32_t n) {
    StatsLine l = stats_line(s, n);
    console_printf("Mean:%8.5lf Std. desv: %8.5lf Max: %8.5lf Min:%8.5lf\n", l.mean, l.deviation,
                   l.max, l.min);
}
