// Speed of the drawn-loop check on large inputs.
#include "drawn_loops_bench.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "io/contour_file.h"
#include "run/program_state.h"
#include "store/drawn_loops.h"
#include "store/drawn_overlap.h"
#include "store/side_split.h"

namespace {

using Loop = std::vector<std::pair<double, double>>;

std::string contour(const std::vector<Loop>& loops) {
    std::string text = std::to_string(loops.size()) + "\n0\n";
    char line[96];
    for (const Loop& l : loops) {
        text += std::to_string(l.size()) + "\n";
        for (std::size_t k = 0; k < l.size(); ++k) {
            std::snprintf(line, sizeof line, "%.17g %.17g 0.1 0\n", l[k].first, l[k].second);
            text += line;
            if (k > 0) text += "lin\n";
        }
        text += "lin\n";
    }
    return text;
}

// A polygon of n vertices around a circle, radii jittered.
std::vector<Loop> ring(int n) {
    Loop l;
    for (int k = 0; k < n; ++k) {
        double a = 2 * M_PI * k / n, r = 1 + 0.3 * std::sin(37.0 * a) + 0.05 * std::sin(1001.0 * a);
        l.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return {l};
}

// teeth teeth of height 1 on a bar; horizontal: the same turned a quarter.
std::vector<Loop> comb(int teeth, bool horizontal) {
    Loop l;
    double w = 1.0 / teeth;
    l.push_back({0, -0.1});
    l.push_back({1, -0.1});
    for (int k = teeth - 1; k >= 0; --k) {
        l.push_back({(k + 1) * w, 1});
        l.push_back({(k + 0.5) * w, 1});
        l.push_back({(k + 0.5) * w, 0});
        l.push_back({k * w, 0});
    }
    l.pop_back();
    if (horizontal)
        for (auto& p : l) p = {-p.second, p.first};
    return {l};
}

// n x n unit squares; shifted: every other row moved half a square, so
// that each of its vertices meets a side of the rows next to it.
std::vector<Loop> grid(int n, bool shifted) {
    std::vector<Loop> loops;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double x = i + (shifted && j % 2 ? 0.5 : 0);
            loops.push_back({{x, j}, {x + 1, j}, {x + 1, j + 1.0}, {x, j + 1.0}});
        }
    return loops;
}

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

}  // namespace

int run_drawn_loops_bench() {
    const struct {
        const char* name;
        std::vector<Loop> loops;
    } cases[] = {
        {"ring 10^5", ring(100000)},
        {"comb 20000 teeth", comb(20000, false)},
        {"comb turned", comb(20000, true)},
        {"grid 100x100", grid(100, false)},
        {"wall 100x100", grid(100, true)},
    };
    char path[] = "/tmp/kirom-drawn-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return 2;
    close(fd);
    std::printf("%-18s %9s %9s %10s %10s %10s\n", "case", "sides", "splits", "check s", "split s", "overlap s");
    for (const auto& c : cases) {
        reset_program_state();
        std::string text = contour(c.loops);
        std::FILE* f = std::fopen(path, "w");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        read_contour_file(path);
        std::size_t sides = 0;
        for (const Loop& l : c.loops) sides += l.size();
        double t0 = now();
        DrawnLoops found = examine_drawn_loops();
        double t1 = now();
        split_drawn_sides(found.splits);
        double t2 = now();
        DrawnOverlap overlap = find_drawn_overlap();
        double t3 = now();
        if (found.fault.kind != LoopFault::None || overlap.found) {
            std::printf("%-18s a fault\n", c.name);
            return 1;
        }
        std::printf("%-18s %9zu %9zu %10.3f %10.3f %10.3f\n", c.name, sides, found.splits.size(), t1 - t0, t2 - t1,
                    t3 - t2);
    }
    reset_program_state();
    std::remove(path);
    return 0;
}
