// Integer counts from real ones.
#include "base/rounding.h"

uint32_t truncate_count(double x) {
    // Also false for NaN.
    if (!(x >= 0 && x < 4294967296.0)) return 0;
    return static_cast<uint32_t>(x);
}

uint32_t round_to_parity(double x, uint32_t p) {
    uint32_t r = truncate_count(x + 0.5);
    if (r == 0) r = 2;
    if (r % 2 == p) return r;
    if (r > x)
        r = r - 1;
    else
        r = r + 1;
    if (r == 0) return 2;
    return r;
}
