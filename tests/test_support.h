#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "run/program_state.h"
#include "store/records.h"

// Thrown instead of ending the process, so error paths can be tested.
struct ProgramExit {
    int status;
};

// Every test starts from a fresh program state and turns program exits
// into ProgramExit exceptions.
class KiromTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        set_exit_handler([](int status) { throw ProgramExit{status}; });
    }
    void TearDown() override {
        set_exit_handler(nullptr);
        reset_program_state();
    }
};

// Runs f, which must end the program; returns the exit status.
template <typename F>
int exit_status_of(F&& f) {
    try {
        f();
    } catch (const ProgramExit& e) {
        return e.status;
    }
    ADD_FAILURE() << "expected the program to end";
    return -1;
}

// A scratch directory for a test's files, removed afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    // Writes text to name inside the directory and returns its path.
    std::string write(const std::string& name, const std::string& text) const;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// Makes dir the current directory for the object's lifetime.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir);
    ~InDirectory();
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::string previous_;
};

// A node outside every pool, at (x, y) with the given size.
Node loose_node(double x, double y, double size = 1);

// Reads a whole file; empty when it cannot be read.
std::string read_file(const std::string& path);

// Copies the shipped example's parameter file and the input files its
// Contour and Submesh lines name into dir, and nothing else: files that a run
// in examples/ left there (mesh, dumps, hardcopies) are not inputs.
void copy_example_inputs(const ScratchDir& dir, const std::string& example);

// The names in a folder (hidden ones too, not "." and ".."), sorted.
std::vector<std::string> files_in(const std::string& dir);

// Runs the whole pipeline in this process, as kirom-batch does, on the
// parameter file name inside dir (the current directory meanwhile); returns
// what it wrote to standard error.
std::string run_pipeline_in(const std::string& dir, const std::string& name);

// Result of running kirom-batch.
struct BatchRun {
    int status;
    std::string out;
    std::string err;
};

// Runs kirom-batch with args in dir, with stdin_text on standard input.
BatchRun run_batch(const std::string& dir, const std::vector<std::string>& args,
                   const std::string& stdin_text = "");
