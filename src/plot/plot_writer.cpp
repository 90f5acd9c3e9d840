#include "plot/plot_writer.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t MAX_LINE = 510;
constexpr int UNIT_COUNT = 16;

std::array<std::FILE*, UNIT_COUNT> unit_files{};
std::FILE* current_file = nullptr;
int current_unit = -1;
std::string last_line;

bool valid_unit(int unit) { return unit >= 0 && unit < UNIT_COUNT; }

}  // namespace

bool open_plot_file(int unit, const char* name) {
    if (valid_unit(unit) && unit_files[unit] != nullptr) {
        if (unit_files[unit] == current_file) current_file = nullptr;
        std::fclose(unit_files[unit]);
        unit_files[unit] = nullptr;
    }
    std::FILE* f = std::fopen(name, "w");
    current_file = f;
    current_unit = unit;
    if (f != nullptr && valid_unit(unit)) unit_files[unit] = f;
    return f != nullptr;
}

void close_plot_file() {
    if (current_file == nullptr) return;
    std::fclose(current_file);
    if (valid_unit(current_unit) && unit_files[current_unit] == current_file) {
        unit_files[current_unit] = nullptr;
    }
    current_file = nullptr;
}

bool has_plot_file() { return current_file != nullptr; }

void write_plain_line(std::string_view line) {
    if (current_file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), current_file);
    std::fputc('\n', current_file);
}

std::string compress_line(std::string_view line) {
    std::string_view in = line.substr(0, MAX_LINE);
    std::string out;
    if (in.empty()) return out;
    for (std::size_t i = 0; i + 1 < in.size(); ++i) {
        char c = in[i];
        if (c != ' ' || (!out.empty() && out.back() != ' ' && in[i + 1] != ' ')) {
            out.push_back(c);
        }
    }
    out.push_back(in.back());
    return out;
}

void write_compressed_line(std::string_view line) {
    if (current_file == nullptr) return;
    std::string packed = compress_line(line);
    if (packed == last_line) return;
    write_plain_line(packed);
    last_line = std::move(packed);
}

void reset_plot_writer() {
    // A file opened at a unit outside the table is held only as the current file.
    if (current_file != nullptr && !valid_unit(current_unit)) std::fclose(current_file);
    for (std::FILE*& f : unit_files) {
        if (f != nullptr) std::fclose(f);
        f = nullptr;
    }
    current_file = nullptr;
    current_unit = -1;
    last_line.clear();
}
