#include "case_run.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/error.h"
#include "base/key_wait.h"
#include "base/line_reader.h"
#include "base/run_outcome.h"
#include "base/settings.h"
#include "base/workers.h"
#include "io/export_mesh.h"
#include "io/size_mesh.h"
#include "run/driver.h"
#include "run/large_stack.h"
#include "run/program_state.h"
#include "store/element_estimate.h"
#include "store/elems.h"

namespace {

struct CaseExit {
    int status;
};

[[noreturn]] void throw_exit(int status) { throw CaseExit{status}; }

// One folder serves all cases of the process, made on the first call. mkdtemp overwrites the X's
// in place, so pattern has to be a writable array.
const std::string& scratch() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/kirom-case-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made);
    }();
    return dir;
}

void clear_scratch() {
    DIR* d = opendir(scratch().c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        unlink((scratch() + "/" + e->d_name).c_str());
    }
    closedir(d);
}

void write(const std::string& name, const std::string& text) {
    std::ofstream(scratch() + "/" + name, std::ios::binary) << text;
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// True when some line, cut into pieces as the readers cut it (79
// characters, text up to a zero byte), starts with a whole number above
// 10000: a count that would only make a huge allocation fail.
bool large_count(const std::string& text) {
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        // A piece includes its line break or stops at 79 characters: 100 characters, break
        // included, are tested as 79 and then 21.
        size_t piece = std::min(end == std::string::npos ? text.size() - from : end + 1 - from,
                                size_t{LINE_BUFFER - 1});
        std::string line = text.substr(from, piece);
        long value = 0;
        if (std::sscanf(line.c_str(), "%ld", &value) == 1 && value > 10000) return true;
        from += piece;
    }
    return false;
}

// The exports of the finished mesh, each .msh and .vtu read back as the
// size field it claims to be.
std::vector<CaseExport> exports() {
    std::vector<CaseExport> all;
    for (const char* name : {".export.msh", ".export.vtu", ".export.svg"}) {
        CaseExport e{name, export_text(name)};
        write(name, e.text);
        const bool msh = e.name.ends_with(".msh");
        if (msh || e.name.ends_with(".vtu")) {
            try {
                const SizeMesh m = msh ? read_msh_size_field(name, "size") : read_vtu_size_field(name, "size");
                e.read_back = true;
                e.nodes = m.x.size();
                e.triangles = m.triangles.size();
            } catch (const CaseExit&) {
            }
        }
        all.push_back(std::move(e));
    }
    return all;
}

int run_pipeline(int argc, char** argv) {
    // CaseExit is caught here, inside the function given to run_with_large_stack, so it does not
    // unwind through that call.
    try {
        run_driver(argc, argv);
        run_pipeline_in_first_redraw();
    } catch (const CaseExit& e) {
        return e.status;
    }
    return run_not_as_asked() ? 3 : 0;
}

}  // namespace

bool case_within_bounds(const CaseFiles& files) {
    if (files.parameters.find('/') != std::string::npos) return false;
    return !large_count(files.contour) && !large_count(files.submesh);
}

CaseOutcome run_case(const CaseFiles& files, int threads) {
    clear_scratch();
    write("run.par", files.parameters);
    write("c.dat", files.contour);
    for (const char* name : {"s.sub", "s.msh", "s.vtu"}) write(name, files.submesh);

    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(scratch().c_str()) != 0) std::abort();
    reset_program_state();
    skip_key_waits();
    max_elements = CASE_MAX_ELEMENTS;
    settings.export_sizes = true;
    set_worker_count(threads);
    set_exit_handler(throw_exit);

    std::fflush(stdout);
    std::fflush(stderr);
    FILE* real_out = stdout;
    FILE* real_err = stderr;
    stdout = std::fopen(".stdout", "w");
    stderr = std::fopen(".stderr", "w");
    std::string program = "kirom-batch", argument = "run.par";
    char* argv[] = {program.data(), argument.data(), nullptr};
    CaseOutcome out{};
    out.status = run_with_large_stack(run_pipeline, 2, argv);
    if (out.status == 0) out.exports = exports();
    std::fclose(stdout);
    std::fclose(stderr);
    stdout = real_out;
    stderr = real_err;

    out.err = read(".stderr");
    out.mesh = read(settings.mesh_file == "stdout" ? ".stdout" : settings.mesh_file);
    for (int code = 1; code <= 255; ++code) {
        std::string name = "contour_" + std::to_string(code) + ".dat";
        if (access(name.c_str(), F_OK) == 0) out.dumps.emplace_back(code, read(name));
    }
    for_each_live_element([&](const Element& e) {
        std::array<double, 8> corners;
        for (int k = 0; k < 4; ++k) {
            corners[2 * k] = e.nodes[k]->x;
            corners[2 * k + 1] = e.nodes[k]->y;
        }
        out.elements.push_back(corners);
    });
    set_exit_handler(nullptr);
    reset_program_state();
    if (chdir(previous) != 0) std::abort();
    return out;
}
