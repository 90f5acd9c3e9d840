#pragma once

// Checks the corner Jacobians of every live element and reports failures.
void check_validity();
// The same, plus distortion, angle and size statistics.
void check_validity_with_statistics();
