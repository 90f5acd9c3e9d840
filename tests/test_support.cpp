#include "test_support.h"

#include "run/driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

ScratchDir::ScratchDir() {
    char pattern[] = "/tmp/kirom-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    dir_ = made ? made : "/tmp";
}

ScratchDir::~ScratchDir() {
    std::string command = "rm -rf '" + dir_ + "'";
    if (dir_ != "/tmp") [[maybe_unused]] int ignored = std::system(command.c_str());
}

std::string ScratchDir::write(const std::string& name, const std::string& text) const {
    std::string p = path(name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

BatchRun run_batch(const std::string& dir, const std::vector<std::string>& args,
                   const std::string& stdin_text) {
    std::string in = dir + "/.stdin", out = dir + "/.stdout", err = dir + "/.stderr";
    std::ofstream(in, std::ios::binary) << stdin_text;
    std::string command = "cd '" + dir + "' && '" KIROM_BATCH_PATH "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " <'" + in + "' >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return BatchRun{status, read_file(out), read_file(err)};
}

std::string run_pipeline_in(const std::string& dir, const std::string& name) {
    char previous[4096];
    if (!getcwd(previous, sizeof previous)) previous[0] = 0;
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
    std::string program = "kirom-batch", argument = name;
    char* argv[] = {program.data(), argument.data(), nullptr};
    testing::internal::CaptureStderr();
    try {
        run_driver(2, argv);
        first_display();
    } catch (...) {
        std::string err = testing::internal::GetCapturedStderr();
        if (chdir(previous) != 0) ADD_FAILURE() << "cannot return to " << previous;
        ADD_FAILURE() << "the pipeline ended the program:\n" << err;
        throw;
    }
    std::string err = testing::internal::GetCapturedStderr();
    if (chdir(previous) != 0) ADD_FAILURE() << "cannot return to " << previous;
    return err;
}
