// Replays every file of the regression corpus (fuzz/regression/TARGET/NAME)
// through its fuzz target's case and the fuzzers' invariant checks. The
// fuzzers' input bounds do not apply here: a file may hold a case they skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "case_invariants.h"
#include "case_targets.h"
#include "test_support.h"

namespace {

struct CorpusFile {
    std::string target;
    std::filesystem::path path;
};

std::vector<CorpusFile> corpus() {
    std::vector<CorpusFile> files;
    for (const std::string& target : fuzz_targets()) {
        std::filesystem::path dir = std::filesystem::path(KIROM_SOURCE_DIR) / "fuzz" / "regression" / target;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            files.push_back(CorpusFile{target, entry.path()});
    }
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    return files;
}

void PrintTo(const CorpusFile& f, std::ostream* os) { *os << f.path.string(); }

class RegressionCorpus : public testing::TestWithParam<CorpusFile> {};

std::string problems(const CaseOutcome& outcome) {
    std::string all;
    for (const std::string& p : case_problems(outcome)) all += p + "\n";
    return all;
}

// Thread counts replayed: one, and enough for two or three domains to mesh
// apart with forks in each (forks need a worker more than the domains).
constexpr int THREADS[] = {1, 4};

}  // namespace

// On every thread count each file keeps the invariants and gives the same
// status, console text, mesh file and dumps as on one thread.
TEST_P(RegressionCorpus, KeepsTheInvariants) {
    const CorpusFile& f = GetParam();
    const CaseFiles files = case_for_target(f.target, read_file(f.path.string()));
    const CaseOutcome alone = run_case(files, 1);
    for (int threads : THREADS) {
        const CaseOutcome outcome = threads == 1 ? alone : run_case(files, threads);
        EXPECT_EQ(problems(outcome), "") << "-j" << threads << ": status " << outcome.status
                                         << ", standard error:\n" << outcome.err;
        EXPECT_EQ(outcome.status, alone.status) << "-j" << threads;
        EXPECT_EQ(outcome.err, alone.err) << "-j" << threads;
        EXPECT_TRUE(outcome.mesh == alone.mesh) << "-j" << threads;
        EXPECT_TRUE(outcome.dumps == alone.dumps) << "-j" << threads;
        for (size_t e = 0; e < outcome.exports.size() && e < alone.exports.size(); ++e)
            EXPECT_TRUE(outcome.exports[e].text == alone.exports[e].text) << "-j" << threads << " " << outcome.exports[e].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RegressionCorpus, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<CorpusFile>& i) {
                             std::string name = i.param.target + "_" + i.param.path.filename().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
