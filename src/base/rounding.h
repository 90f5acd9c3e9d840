// Integer counts from real ones: truncation and rounding to a parity.
#pragma once
#include <cstdint>

// Nearest integer of parity p (0 or 1) to x >= 0, never zero.
uint32_t round_to_parity(double x, uint32_t p);

// Truncation of a non-negative real count to an integer; a count that is not
// a number, infinite or beyond the integer range becomes 0.
uint32_t truncate_count(double x);
