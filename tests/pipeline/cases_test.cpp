// The end-to-end cases under tests/cases, each run in a scratch copy of its
// folder: `args` names the parameter file; the first line of `expect` says
// whether the run does what its input asks ("as asked" / "not as asked"),
// and every further line must appear in the console text. No case ends
// with an error message.
#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "base/run_outcome.h"
#include "test_support.h"

namespace {

const std::string CASES = KIROM_SOURCE_DIR "/tests/cases";

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    if (DIR* d = opendir(CASES.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Cases : public KiromTest, public testing::WithParamInterface<std::string> {};

}  // namespace

TEST(CasesList, ThereAreCases) { EXPECT_GE(case_names().size(), 4u); }

TEST_P(Cases, RunAsExpected) {
    const std::string folder = CASES + "/" + GetParam();
    ScratchDir dir;
    std::string command = "cp -r '" + folder + "/.' '" + dir.dir() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream args(read_file(dir.path("args")));
    std::string parameters;
    ASSERT_TRUE(args >> parameters);
    std::istringstream expect(read_file(dir.path("expect")));
    std::string outcome;
    ASSERT_TRUE(std::getline(expect, outcome));
    ASSERT_TRUE(outcome == "as asked" || outcome == "not as asked") << outcome;

    std::string err = run_pipeline_in(dir.dir(), parameters);
    EXPECT_EQ(err.find(" Error: "), std::string::npos) << err;
    EXPECT_EQ(run_not_as_asked(), outcome == "not as asked");
    for (std::string line; std::getline(expect, line);)
        EXPECT_NE(err.find(line + "\n"), std::string::npos) << line << "\n" << err;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Cases, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& i) {
                             std::string name = i.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
