// The size from which a cosmetics rule's candidates are found on every worker.
#include "mesh/rule_pass.h"

namespace {
int32_t min_records = DEFAULT_RULE_PASS_MIN_RECORDS;
}

void set_rule_pass_min_records(int32_t count) { min_records = count; }
int32_t rule_pass_min_records() { return min_records; }
