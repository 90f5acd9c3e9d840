// One libFuzzer target: KIROM_FUZZ_TARGET names which input file the bytes
// are (see case_targets.h). A case beyond the bounds is skipped; a case that
// breaks an invariant prints the problems and aborts, so that the fuzzer
// keeps the input as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "case_invariants.h"
#include "case_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CaseFiles files = case_for_target(KIROM_FUZZ_TARGET, std::string(reinterpret_cast<const char*>(data), size));
    if (!case_within_bounds(files)) return -1;
    const CaseOutcome outcome = run_case(files);
    const bool check_dumps = std::getenv("KIROM_FUZZ_SKIP_DUMPS") == nullptr;
    const std::vector<std::string> problems = case_problems(outcome, check_dumps);
    if (problems.empty()) return 0;
    std::fprintf(stderr, "\ninvariant broken (status %d):\n", outcome.status);
    for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    std::fprintf(stderr, "standard error of the run:\n%s\n", outcome.err.c_str());
    std::abort();
}
