// The check_mesh stages: the Jacobian check, with or without statistics.
#pragma once
#include "mesh/running_stats.h"

// Checks the corner Jacobians of every live element and reports failures.
void check_validity();
// The same, plus distortion, angle and size statistics.
void check_validity_with_statistics();

// The figures check_validity_with_statistics printed last.
struct ValidityStatistics {
    bool measured;
    StatsLine distortion;
    StatsLine angles;
    StatsLine size_log_ratios;
};
extern ValidityStatistics validity_statistics;

void reset_validity_statistics();
