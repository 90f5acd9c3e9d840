// The consistency check after a stage (KIROM_CHECKS).
#include "run/stage_check.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "mesh/consistency.h"

static void add(std::vector<std::string>& all, std::vector<std::string> more) {
    all.insert(all.end(), more.begin(), more.end());
}

void check_stage(const char* stage, unsigned checks) {
    if (!STAGE_CHECKS) return;
    std::vector<std::string> problems;
    if (checks & CHECK_MESH) add(problems, mesh_structure_problems());
    // Either degree bit leads to a single call, and the stitched bit, turned into a bool, selects
    // the variant. With both bits set the stitched variant is used.
    if (checks & (CHECK_DEGREES | CHECK_STITCHED)) add(problems, degree_problems(checks & CHECK_STITCHED));
    if (checks & CHECK_LOOPS) add(problems, loop_problems());
    if (checks & CHECK_SIDES) add(problems, side_count_problems());
    if (problems.empty()) return;
    std::string what = std::string("after stage ") + stage + ": " + problems.front();
    // Only the first problem is spelled out: three problems end the text with "(and 2 more)".
    if (problems.size() > 1) what += " (and " + std::to_string(problems.size() - 1) + " more)";
    report_internal_error(what);
}
