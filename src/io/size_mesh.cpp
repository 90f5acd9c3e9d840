#include "io/size_mesh.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "io/input_file.h"
#include "io/input_numbers.h"
#include "io/number_format.h"

namespace {

double squared_distance(const SizeMesh& m, uint32_t a, uint32_t b) {
    double dx = m.x[a] - m.x[b];
    double dy = m.y[a] - m.y[b];
    return dx * dx + dy * dy;
}

}  // namespace

void add_surface_cell(SizeMesh& m, const uint32_t* c, int count) {
    if (count == 3) {
        m.triangles.push_back({c[0], c[1], c[2]});
    } else if (squared_distance(m, c[0], c[2]) <= squared_distance(m, c[1], c[3])) {
        m.triangles.push_back({c[0], c[1], c[2]});
        m.triangles.push_back({c[0], c[2], c[3]});
    } else {
        m.triangles.push_back({c[0], c[1], c[3]});
        m.triangles.push_back({c[1], c[2], c[3]});
    }
}

std::string read_whole_file(const std::string& name) {
    InputFile file(open_input_file(name));
    std::string text;
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) text.append(block, got);
    if (std::ferror(file.get())) report_error(Message::FileNotFound, "  cannot read \"" + name + "\": " + std::strerror(errno));
    return text;
}

void size_file_fault(const std::string& name, const std::string& what) {
    report_error(Message::CorruptInputFile, "  in \"" + name + "\": " + what);
}

void finish_size_mesh(SizeMesh& m, const std::string& name) {
    const std::size_t n = m.x.size();
    std::vector<uint32_t> place(n, UINT32_MAX);
    uint32_t kept = 0;
    for (const auto& t : m.triangles)
        for (uint32_t c : t)
            if (place[c] == UINT32_MAX) place[c] = 0;
    SizeMesh out;
    for (std::size_t i = 0; i < n; ++i) {
        if (place[i] == UINT32_MAX) continue;
        if (!m.has_size[i]) size_file_fault(name, "node " + std::to_string(m.tag[i]) + " has no size in the field");
        m.size[i] = scaled_size(m.size[i]);
        if (!(m.size[i] > 0) || !std::isfinite(m.size[i]))
            size_file_fault(name, "node " + std::to_string(m.tag[i]) + ": size " + shortest_text(m.size[i]) +
                                      " is not a positive number");
        if (!std::isfinite(m.x[i]) || !std::isfinite(m.y[i]))
            size_file_fault(name, "node " + std::to_string(m.tag[i]) + " has a coordinate that is not a number");
        place[i] = kept++;
        out.x.push_back(m.x[i]);
        out.y.push_back(m.y[i]);
        out.size.push_back(m.size[i]);
        out.has_size.push_back(true);
        out.tag.push_back(m.tag[i]);
    }
    for (auto t : m.triangles) {
        for (uint32_t& c : t) c = place[c];
        double cross = (out.x[t[1]] - out.x[t[0]]) * (out.y[t[2]] - out.y[t[0]]) -
                       (out.y[t[1]] - out.y[t[0]]) * (out.x[t[2]] - out.x[t[0]]);
        if (cross < 0) std::swap(t[1], t[2]);
        out.triangles.push_back(t);
    }
    if (out.triangles.empty()) size_file_fault(name, "no triangle or quadrilateral");
    m = std::move(out);
}
