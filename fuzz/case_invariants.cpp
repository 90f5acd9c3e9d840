#include "case_invariants.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "base/messages.h"

namespace {

struct MeshNode {
    double x, y;
};

struct ReadMesh {
    std::map<int, MeshNode> nodes;
    std::map<std::pair<int, int>, int> edge_uses;  // corner pair, smaller first → elements using it
};

// The code indexes the tables, so its range is tested first; MESSAGE_COUNT itself is a valid
// index. The whole text must equal the entry for that code in one of the four tables, and an empty
// entry matches nothing.
bool catalogue_text(long code, const std::string& text) {
    if (code < 1 || code > MESSAGE_COUNT) return false;
    for (const char* const* table : {english_messages, spanish_messages, catalan_messages, french_messages})
        if (table[code][0] != 0 && text == table[code]) return true;
    return false;
}

void check_error_report(const std::string& err, std::vector<std::string>& problems) {
    const std::string head = "\n\n Error: ";
    // With several error lines the last one is checked, as the one that ended the run.
    size_t at = err.rfind(head);
    if (at == std::string::npos) {
        problems.push_back("status 1 without a catalogue error line");
        return;
    }
    const std::string rest = err.substr(at + head.size());
    char text[400] = {};
    long code = 0;
    // The width 399 leaves room for the terminating null in text[400], and reading stops at the
    // line's end.
    if (std::sscanf(rest.c_str(), "%5ld Message: %399[^\n]", &code, text) != 2 ||
        !catalogue_text(code, text))
        problems.push_back("status 1 with an error line that is not from the catalogue: " +
                           rest.substr(0, rest.find('\n')));
}

// Stops at the first fault, reports it and returns false; the mesh may then be half filled and
// must not be used.
bool read_mesh(const std::string& text, ReadMesh& mesh, std::vector<std::string>& problems) {
    std::istringstream in(text);
    std::string line;
    auto fail = [&](const std::string& what) {
        problems.push_back("mesh file: " + what);
        return false;
    };
    if (!std::getline(in, line) || line != "# Resultats del nou Kirom.") return fail("no title line");
    int N, M, z1, z2, z3;
    if (!std::getline(in, line) || std::sscanf(line.c_str(), "%d %d %d %d %d", &N, &M, &z1, &z2, &z3) != 5 ||
        N < 0 || M < 0 || z1 || z2 || z3)
        return fail("bad counts line: " + line);
    for (int i = 0; i < N; ++i) {
        int k;
        double x, y, z;
        if (!std::getline(in, line) || std::sscanf(line.c_str(), "%d %lf %lf %lf", &k, &x, &y, &z) != 4)
            return fail("node line " + std::to_string(i + 1) + " missing or malformed: " + line);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return fail("coordinate not finite: " + line);
        // N distinct numbers within 1 to N mean that each number occurs exactly once, in whatever
        // order the lines come.
        if (k < 1 || k > N || !mesh.nodes.emplace(k, MeshNode{x, y}).second)
            return fail("node number out of range or repeated: " + line);
    }
    std::set<int> elements;
    for (int i = 0; i < M; ++i) {
        int k, c[4];
        if (!std::getline(in, line) ||
            std::sscanf(line.c_str(), "%d 0 quad %d %d %d %d", &k, &c[0], &c[1], &c[2], &c[3]) != 5)
            return fail("element line " + std::to_string(i + 1) + " missing or malformed: " + line);
        if (k < 1 || k > M || !elements.insert(k).second) return fail("element number out of range or repeated: " + line);
        for (int f = 0; f < 4; ++f) {
            if (!mesh.nodes.count(c[f])) return fail("corner not a listed node: " + line);
            for (int g = f + 1; g < 4; ++g)
                if (c[f] == c[g]) return fail("repeated corner: " + line);
        }
        // Ordering each pair lets neighbours that run along an edge in opposite directions count
        // the same key. Corners 1 2 3 4 and 2 5 6 3 both add to (2, 3), which reaches 2, while (1,
        // 2) stays at 1.
        for (int f = 0; f < 4; ++f) {
            int a = c[f], b = c[(f + 1) % 4];
            mesh.edge_uses[{std::min(a, b), std::max(a, b)}] += 1;
        }
    }
    if (std::getline(in, line)) return fail("text after the last element: " + line);
    return true;
}

// Relative tolerance for large values, with an absolute floor near zero: 0.001001 around 1000,
// 0.000002 around 0.
bool near(double written, double exact) { return std::fabs(written - exact) <= 1e-6 * std::fmax(1, std::fabs(exact)) + 1e-6; }

// An edge used by exactly one element lies on the boundary, and both its ends are boundary nodes.
// A malformed line ends the check of this dump, whereas a wrong node is reported and reading goes
// on. The z value must be present but is not compared.
void check_dump(int code, const std::string& text, const ReadMesh& mesh, std::vector<std::string>& problems) {
    std::set<int> boundary;
    for (const auto& [edge, uses] : mesh.edge_uses)
        if (uses == 1) {
            boundary.insert(edge.first);
            boundary.insert(edge.second);
        }
    std::istringstream in(text);
    std::string line;
    const std::string name = "contour_" + std::to_string(code) + ".dat: ";
    while (std::getline(in, line)) {
        int k;
        double x, y, z;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &k, &x, &y, &z) != 4) {
            problems.push_back(name + "malformed line: " + line);
            return;
        }
        auto n = mesh.nodes.find(k);
        if (n == mesh.nodes.end()) {
            problems.push_back(name + "names a node that is not in the mesh: " + line);
        } else if (!boundary.count(k)) {
            problems.push_back(name + "names a node that is not on the mesh boundary: " + line);
        } else if (!near(x, n->second.x) || !near(y, n->second.y)) {
            problems.push_back(name + "names a node away from its mesh coordinates: " + line);
        }
    }
}

// Every mesh repair line says it left at most as many failing corners as it
// found.
void check_repair_lines(const std::string& err, std::vector<std::string>& problems) {
    const std::string head = " .. Mesh repair: ";
    // Searching again from at + 1 visits every repair line; one whose counts do not parse is
    // passed over.
    for (size_t at = err.find(head); at != std::string::npos; at = err.find(head, at + 1)) {
        unsigned long found = 0, left = 0;
        if (std::sscanf(err.c_str() + at, " .. Mesh repair: %lu failing corners found, %lu left.", &found,
                        &left) == 2 &&
            left > found)
            problems.push_back("mesh repair left more failing corners than it found: " +
                               err.substr(at + 1, err.find('\n', at) - at - 1));
    }
}

// A mesh file whose counts line gives no element.
bool empty_mesh(const std::string& mesh) {
    const std::size_t counts = mesh.find('\n');
    long nodes = -1, elements = -1;
    return counts != std::string::npos && std::sscanf(mesh.c_str() + counts + 1, "%ld %ld", &nodes, &elements) == 2 &&
           elements == 0;
}

// Every node of a sound mesh is a corner of some element.
void check_orphans(const ReadMesh& mesh, std::vector<std::string>& problems) {
    std::set<int> used;
    for (const auto& [edge, uses] : mesh.edge_uses) {
        used.insert(edge.first);
        used.insert(edge.second);
    }
    for (const auto& [k, node] : mesh.nodes)
        if (!used.count(k)) problems.push_back("mesh file: node " + std::to_string(k) + " is in no element");
}

// Every element of a sound mesh is one a solver can use, measured at full
// precision with bounds ten times looser than the validity check's: at each
// corner the sides turn counter-clockwise at a sine above 1e-4, unless both
// lie on the mesh boundary (the outline's own angle), and no side off the
// boundary is below 1e-4 of the element's longest.
void check_element_shapes(const CaseOutcome& outcome, std::vector<std::string>& problems) {
    using Corner = std::pair<double, double>;
    std::map<std::pair<Corner, Corner>, int> uses;  // each side, its smaller end first
    auto side_key = [](const std::array<double, 8>& c, int k) {
        int m = (k + 1) % 4;
        Corner a{c[2 * k], c[2 * k + 1]}, b{c[2 * m], c[2 * m + 1]};
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    };
    for (const std::array<double, 8>& c : outcome.elements)
        for (int k = 0; k < 4; ++k) uses[side_key(c, k)] += 1;
    const double bound = 1e-4;
    for (size_t i = 0; i < outcome.elements.size(); ++i) {
        const std::array<double, 8>& c = outcome.elements[i];
        double side[4], longest = 0;
        bool boundary[4];
        for (int k = 0; k < 4; ++k) {
            int m = (k + 1) % 4;
            side[k] = std::hypot(c[2 * m] - c[2 * k], c[2 * m + 1] - c[2 * k + 1]);
            longest = std::fmax(longest, side[k]);
            boundary[k] = uses[side_key(c, k)] == 1;
        }
        for (int k = 0; k < 4; ++k) {
            int next = (k + 1) % 4, prev = (k + 3) % 4;
            double ux = c[2 * next] - c[2 * k], uy = c[2 * next + 1] - c[2 * k + 1];
            double vx = c[2 * prev] - c[2 * k], vy = c[2 * prev + 1] - c[2 * k + 1];
            double cross = ux * vy - uy * vx;
            bool turns = cross > 0 && (cross > bound * side[k] * side[prev] || (boundary[k] && boundary[prev]));
            if (!turns || (!boundary[k] && !(side[k] > bound * longest))) {
                problems.push_back("element " + std::to_string(i + 1) +
                                   " in creation order is degenerate at corner " + std::to_string(k));
                break;
            }
        }
    }
}

// The .msh and .vtu exports of a sound mesh read back as size fields over
// the same nodes, each quadrilateral split in two triangles (a mesh without
// elements is no size field).
void check_exports(const CaseOutcome& outcome, const ReadMesh& mesh, std::vector<std::string>& problems) {
    const std::size_t elements = outcome.elements.size();
    if (elements == 0) return;
    for (const CaseExport& e : outcome.exports) {
        if (e.name.ends_with(".svg")) continue;
        if (!e.read_back)
            problems.push_back(e.name + " does not read back as a size field");
        else if (e.nodes != mesh.nodes.size() || e.triangles != 2 * elements)
            problems.push_back(e.name + " reads back as " + std::to_string(e.nodes) + " nodes and " +
                               std::to_string(e.triangles) + " triangles, not " + std::to_string(mesh.nodes.size()) +
                               " and " + std::to_string(2 * elements));
    }
}

// Files hold numbers only: a "nan" or "inf" in one is a value that is not a
// number written as if it were.
void check_finite_text(const std::string& name, const std::string& text, std::vector<std::string>& problems) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos)
        problems.push_back(name + ": holds a value that is not a finite number");
}

}  // namespace

std::vector<std::string> case_problems(const CaseOutcome& outcome, bool check_dumps) {
    std::vector<std::string> problems;
    if (outcome.status != 0 && outcome.status != 1 && outcome.status != 3) {
        problems.push_back("exit status " + std::to_string(outcome.status));
        return problems;
    }
    if (outcome.status == 1) check_error_report(outcome.err, problems);
    check_repair_lines(outcome.err, problems);
    check_finite_text("mesh file", outcome.mesh, problems);
    for (const auto& [code, text] : outcome.dumps)
        check_finite_text("contour_" + std::to_string(code) + ".dat", text, problems);
    const bool valid = outcome.err.find(".. Mesh valid for the finite element method.\n") != std::string::npos;
    if (valid && empty_mesh(outcome.mesh) && outcome.err.find("\n  no element was made\n") == std::string::npos)
        problems.push_back("a mesh file without elements, and no \"  no element was made\"");
    if (outcome.status != 0) return problems;
    if (!valid) problems.push_back("status 0 without \".. Mesh valid for the finite element method.\"");
    if (!valid) return problems;
    check_element_shapes(outcome, problems);
    if (outcome.mesh.empty()) return problems;
    ReadMesh mesh;
    if (!read_mesh(outcome.mesh, mesh, problems)) return problems;
    check_orphans(mesh, problems);
    check_exports(outcome, mesh, problems);
    if (!check_dumps) return problems;
    for (const auto& [code, text] : outcome.dumps) check_dump(code, text, mesh, problems);
    return problems;
}
