/*
 * Helpers that give tests their own files, run the program on them and collect what it prints.
 * Inputs go into a scratch directory, and the program then runs either as a child process through
 * the shell or inside the test process with the current directory switched. Directory changes and
 * scratch files are undone by destructors, so this happens when a test leaves early too.
 */
#include "test_support.h"

#include "run/driver.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

ScratchDir::ScratchDir() {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/kirom-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    // When no directory can be made, files go straight into /tmp, and the destructor then must not
    // delete it.
    dir_ = made ? made : "/tmp";
}

ScratchDir::~ScratchDir() {
    std::string command = "rm -rf '" + dir_ + "'";
    if (dir_ != "/tmp") [[maybe_unused]] int ignored = std::system(command.c_str());
}

std::string ScratchDir::write(const std::string& name, const std::string& text) const {
    std::string p = path(name);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void copy_example_inputs(const ScratchDir& dir, const std::string& example) {
    const std::string examples = KIROM_SOURCE_DIR "/examples/";
    std::string parameters = read_file(examples + example + ".par");
    dir.write(example + ".par", parameters);
    std::istringstream lines(parameters);
    std::string line, keyword, name;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        // Skips blank lines and lines with a single word, which cannot name a file.
        if (!(words >> keyword >> name)) continue;
        // rfind with position 0 matches at the start alone, so this is a prefix test.
        if (keyword.rfind("Cont", 0) == 0 || keyword.rfind("Subm", 0) == 0)
            dir.write(name, read_file(examples + name));
    }
}

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

BatchRun run_batch(const std::string& dir, const std::vector<std::string>& args,
                   const std::string& stdin_text) {
    // These three files stay in dir, so a later files_in lists them too.
    std::string in = dir + "/.stdin", out = dir + "/.stdout", err = dir + "/.stderr";
    std::ofstream(in, std::ios::binary) << stdin_text;
    std::string command = "cd '" + dir + "' && '" KIROM_BATCH_PATH "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " <'" + in + "' >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    // A child ended by a signal has no exit code and is reported as -1.
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return BatchRun{status, read_file(out), read_file(err)};
}

InDirectory::InDirectory(const std::string& dir) {
    char previous[4096];
    // Has to precede chdir. If it fails, previous_ stays empty and the destructor leaves the
    // directory as it is.
    if (getcwd(previous, sizeof previous)) previous_ = previous;
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
}

InDirectory::~InDirectory() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << previous_;
}

std::string run_pipeline_in(const std::string& dir, const std::string& name) {
    InDirectory in(dir);
    // argv needs writable characters, so both strings are local copies that outlive the calls.
    std::string program = "kirom-batch", argument = name;
    char* argv[] = {program.data(), argument.data(), nullptr};
    testing::internal::CaptureStderr();
    try {
        run_driver(2, argv);
        run_pipeline_in_first_redraw();
    } catch (...) {
        // Ends the capture before rethrowing, so that stderr is restored and the messages reach
        // the test report.
        ADD_FAILURE() << "the pipeline ended the program:\n" << testing::internal::GetCapturedStderr();
        throw;
    }
    return testing::internal::GetCapturedStderr();
}

Node loose_node(double x, double y, double size) {
    Node n{};
    n.x = x;
    n.y = y;
    n.size = size;
    return n;
}
