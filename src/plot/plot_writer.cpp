// The plot library's output units.
#include "plot/plot_writer.h"

#include <array>
#include <memory>

#include "io/output_file.h"

namespace {

constexpr std::size_t MAX_LINE = 510;
constexpr int UNIT_COUNT = 16;

std::array<std::unique_ptr<OutputFile>, UNIT_COUNT> unit_files{};
// A file opened at a unit outside the table is held here alone.
std::unique_ptr<OutputFile> unit_less_file;
// Borrowed pointer into one of the slots above. When it is not null, current_unit names the slot
// that owns the file, which close_plot_file relies on.
OutputFile* current_file = nullptr;
int current_unit = -1;
std::string last_line;

bool valid_unit(int unit) { return unit >= 0 && unit < UNIT_COUNT; }

// The slot that holds the file of `unit`.
std::unique_ptr<OutputFile>& unit_slot(int unit) {
    return valid_unit(unit) ? unit_files[unit] : unit_less_file;
}

}  // namespace

bool open_plot_file(int unit, const char* name) {
    std::unique_ptr<OutputFile>& slot = unit_slot(unit);
    // Cleared before the slot's file is destroyed, so the borrowed pointer never outlives its
    // owner.
    if (slot && slot.get() == current_file) current_file = nullptr;
    if (slot && slot->is_open()) slot->finish();
    slot = std::make_unique<OutputFile>();
    current_unit = unit;
    if (!slot->open(name)) {
        slot.reset();
        current_file = nullptr;
        return false;
    }
    current_file = slot.get();
    return true;
}

void close_plot_file() {
    if (current_file == nullptr) return;
    current_file->finish();
    unit_slot(current_unit).reset();
    current_file = nullptr;
}

bool has_plot_file() { return current_file != nullptr; }

void write_plain_line(std::string_view line) {
    if (current_file == nullptr) return;
    current_file->put(line);
    current_file->put('\n');
}

std::string compress_line(std::string_view line) {
    std::string_view in = line.substr(0, MAX_LINE);
    std::string out;
    if (in.empty()) return out;
    // Stops one short because each space is judged by the character after it; the last character
    // is then copied as it is. A run keeps only its last space, and only once something has been
    // written: "  a  b " becomes "a b ", and a line of spaces alone becomes one space.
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
    // last_line starts empty, so an empty line before any other counts as a repeat and is not
    // written.
    if (packed == last_line) return;
    write_plain_line(packed);
    last_line = std::move(packed);
}

void reset_plot_writer() {
    // Files still open were never finished: they are discarded.
    unit_less_file.reset();
    // Opening at another unit leaves the earlier file in its slot, so files that are no longer
    // current can still be here.
    for (auto& f : unit_files) f.reset();
    current_file = nullptr;
    current_unit = -1;
    last_line.clear();
}
