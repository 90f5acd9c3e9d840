// The validity check's examination of every element and its statistics.
#include <cmath>

#include "base/console.h"
#include "mesh/corner_jacobian.h"
#include "mesh/running_stats.h"
#include "mesh/validity.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/live_counts.h"

namespace {

// Examines every live element in one pass and summarises the results. For each element, examine
// works out the distortion, the four corner angles and the size log-ratio, stores the distortion
// and the ratio in the element, and adds the figures to a MeshStatistics local to the run.
// check_validity_with_statistics then reports the failures, prints three summaries, and keeps the
// same figures in validity_statistics for later readers.
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double INVALID_SHAPE_QUALITY = 268435456.0;  // 2^28

struct MeshStatistics {
    RunningStats distortion;
    RunningStats angle;
    RunningStats size_ratio;
};

// log10 of the element's area over its squared mean corner size. False when
// that ratio is not a positive finite number (a folded element, zero sizes):
// such an element has no log-ratio.
bool size_log_ratio(const Element& e, double& ratio) {
    const Node& p0 = *e.nodes[0];
    const Node& p1 = *e.nodes[1];
    const Node& p2 = *e.nodes[2];
    const Node& p3 = *e.nodes[3];
    // Shoelace sum, signed by the node order. With a plane cross product the unit square (0,0),
    // (1,0), (1,1), (0,1) gives 0.5 * (0 + 1 + 1 + 0) = 1; the reverse order gives -1, which has
    // no logarithm and is turned away below.
    double area = 0.5 * (current_ops.cross(p0, p1) + current_ops.cross(p1, p2) +
                         current_ops.cross(p2, p3) + current_ops.cross(p3, p0));
    double mean_size = (p0.size + p1.size + p2.size + p3.size) * 0.25;
    double squared = mean_size * mean_size;
    // Written as a negated comparison so that NaN is rejected along with zero.
    if (!(squared > 0)) return false;
    double quotient = area / squared;
    if (!(quotient > 0) || std::isinf(quotient)) return false;
    ratio = std::log10(quotient);
    return true;
}

void examine(Element& e, MeshStatistics& stats, uint32_t& failures) {
    // Has to come before the angle and cross product calls below, which go through current_ops.
    if (e.nodes[0]->domain) use_domain_ops(*e.nodes[0]->domain);
    double d;
    bool valid = element_distortion(e, true, failures, d);
    for (int32_t k = 0; k < 4; ++k) {
        double theta = current_ops.angle_at(*e.nodes[(k + 3) % 4], *e.nodes[k],
                                            *e.nodes[(k + 1) % 4]) *
                       DEGREES_PER_RADIAN;
        // The second argument is a quarter of the angle, so the four corners together contribute
        // their mean: 80, 100, 90 and 90 degrees give 20 + 25 + 22.5 + 22.5 = 90. This fits the
        // element count, not a corner count, that is passed when the line is printed.
        stats.angle.add(theta, theta * 0.25);
    }
    // d is used only for a valid element; an invalid one gets the fixed quality and adds no
    // distortion sample, though its angles have been counted.
    if (valid) {
        e.shape_quality = d;
        stats.distortion.add(d, d);
    } else {
        e.shape_quality = INVALID_SHAPE_QUALITY;
    }
    double ratio;
    if (size_log_ratio(e, ratio)) {
        e.size_log_ratio = ratio;
        stats.size_ratio.add(ratio, ratio);
    }
}

}  // namespace

ValidityStatistics validity_statistics;

void reset_validity_statistics() { validity_statistics = {}; }

void check_validity_with_statistics() {
    MeshStatistics stats;
    uint32_t failures = 0;
    for_each_live_element([&](Element& e) { examine(e, stats, failures); });
    report_validity(failures);
    console_printf("Element Distorsion:\n");
    print_stats_line(stats.distortion, live_element_count);
    console_printf("Internal angles:\n");
    print_stats_line(stats.angle, live_element_count);
    console_printf("Size log-ratios:\n");
    print_stats_line(stats.size_ratio, live_element_count);
    validity_statistics = {true, stats_line(stats.distortion, live_element_count),
                           stats_line(stats.angle, live_element_count),
                           stats_line(stats.size_ratio, live_element_count)};
}
