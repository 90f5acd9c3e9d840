// The library's input: parameter file, contour files and domains built in
// memory, read through the same readers as the programs' files.
#include <string>

#include "base/settings.h"
#include "base/stage_slots.h"
#include "io/contour_file.h"
#include "io/input_file.h"
#include "io/parameter_file.h"
#include "kirom/kirom.h"
#include "run/driver.h"
#include "run/library_run.h"
#include "run/option_table.h"
#include "run/read_input.h"

namespace {

const kirom::Input* library_input = nullptr;

// A side's kind lines, as a contour file gives them after its end vertex.
std::string side_lines(const kirom::Vertex& v) {
    if (v.side == kirom::SideKind::Line) return "lin\n";
    return "arc\n" + exact_number(v.radius) + "\n";
}

std::string vertex_line(const kirom::Vertex& v) {
    return exact_number(v.x) + " " + exact_number(v.y) + " " + exact_number(v.size) + " " + std::to_string(v.code) + "\n";
}

// The read_input slot of a library run.
void read_library_input() {
    const kirom::Input& in = *library_input;
    if (!in.parameter_file.empty() && !read_parameter_lines(in.parameter_file) && in.contour_files.empty() &&
        in.domains.empty())
        report_no_contour_line(in.parameter_file);
    for (const std::string& name : in.contour_files) read_contour_file(name.c_str());
    if (!in.domains.empty()) read_domain_list(contour_text(in.domains));
    if (!in.submesh_file.empty()) settings.submesh_file = in.submesh_file;
    finish_reading_input();
}

}  // namespace

// The side from vertex i to i + 1 follows vertex i + 1; the closing side's
// kind comes last.
std::string contour_text(const std::vector<kirom::Domain>& domains) {
    std::string text = std::to_string(domains.size()) + "\n0\n";
    for (const kirom::Domain& d : domains) {
        const std::vector<kirom::Vertex>& v = d.vertices;
        text += std::to_string(v.size()) + "\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            text += vertex_line(v[i]);
            if (i > 0) text += side_lines(v[i - 1]);
        }
        if (!v.empty()) text += side_lines(v.back());
    }
    return text;
}

void use_library_input(const kirom::Input& input) {
    library_input = &input;
    if (!input.parameter_file.empty()) parameter_file = input.parameter_file;
    stage_slots.read_input = read_library_input;
}

void reset_library_input() { library_input = nullptr; }
