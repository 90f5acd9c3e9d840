// The check_mesh stages: the Jacobian check, with or without statistics.
#include "mesh/validity.h"

#include "mesh/corner_jacobian.h"
#include "store/elems.h"

void check_validity() {
    // Only failing corners print a line, so a mesh without any needs no
    // walk in pool order.
    if (failing_corner_count() == 0) {
        report_validity(0);
        return;
    }
    uint32_t failures = 0;
    for_each_live_element([&](const Element& e) {
        for (int32_t k = 0; k < 4; ++k)
            if (report_if_invalid(e, k, corner_jacobian(e, k))) failures += 1;
    });
    report_validity(failures);
}
