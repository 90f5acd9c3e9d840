#include "case_invariants.h"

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

bool catalogue_text(long code, const std::string& text) {
    if (code < 1 || code > MESSAGE_COUNT) return false;
    for (const char* const* table : {english_messages, spanish_messages, catalan_messages, french_messages})
        if (table[code][0] != 0 && text == table[code]) return true;
    return false;
}

void check_error_report(const std::string& err, std::vector<std::string>& problems) {
    const std::string head = "\n\n Error: ";
    size_t at = err.rfind(head);
    if (at == std::string::npos) {
        problems.push_back("status 1 without a catalogue error line");
        return;
    }
    const std::string rest = err.substr(at + head.size());
    char text[400] = {};
    long code = 0;
    if (std::sscanf(rest.c_str(), "%5ld Message: %399[^\n]", &code, text) != 2 ||
        !catalogue_text(code, text))
        problems.push_back("status 1 with an error line that is not from the catalogue: " +
                           rest.substr(0, rest.find('\n')));
}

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
        for (int f = 0; f < 4; ++f) {
            int a = c[f], b = c[(f + 1) % 4];
            mesh.edge_uses[{std::min(a, b), std::max(a, b)}] += 1;
        }
    }
    if (std::getline(in, line)) return fail("text after the last element: " + line);
    return true;
}

bool near(double written, double exact) { return std::fabs(written - exact) <= 1e-6 * std::fmax(1, std::fabs(exact)) + 1e-6; }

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

}  // namespace

std::vector<std::string> case_problems(const CaseOutcome& outcome, bool check_dumps) {
    std::vector<std::string> problems;
    if (outcome.status != 0 && outcome.status != 1 && outcome.status != 3) {
        problems.push_back("exit status " + std::to_string(outcome.status));
        return problems;
    }
    if (outcome.status == 1) check_error_report(outcome.err, problems);
    check_repair_lines(outcome.err, problems);
    const bool valid = outcome.err.find(".. Mesh valid for the finite element method.\n") != std::string::npos;
    if (valid && empty_mesh(outcome.mesh) && outcome.err.find("\n  no element was made\n") == std::string::npos)
        problems.push_back("a mesh file without elements, and no \"  no element was made\"");
    if (outcome.status != 0) return problems;
    if (!valid) problems.push_back("status 0 without \".. Mesh valid for the finite element method.\"");
    if (!valid || outcome.mesh.empty()) return problems;
    ReadMesh mesh;
    if (!read_mesh(outcome.mesh, mesh, problems) || !check_dumps) return problems;
    for (const auto& [code, text] : outcome.dumps) check_dump(code, text, mesh, problems);
    return problems;
}
