/*
 * Rebuilds the boundary of a finished mesh from its element edges and compares dump rows with it
 * and with the input sides. The constructor loads nodes and boundary successors from the mesh
 * text, then lists the domains' sides and marks the shared ones; check_file relies on that state
 * for one dump at a time. Rows are first judged singly, and only a file without such faults is
 * split into chains and searched for missing nodes.
 */
#include "dump_rows_check.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace {

struct MeshPoint {
    double x, y;
};

struct GeometrySide {
    MeshPoint a, b;
    int code;  // of the side's first vertex in its own domain
    // Set when another side has the same ends in reverse; stays false when sides count as
    // unshared.
    bool shared;
};

struct Row {
    int number;
    double x, y;
    bool chain_mark;
};

std::string fault(const char* format, int code, int number) {
    char text[120];
    std::snprintf(text, sizeof text, format, code, number);
    return text;
}

class DumpCheck {
public:
    DumpCheck(const std::vector<DomainSpec>& domains, bool sides_unshared, const std::string& mesh_text) {
        read_mesh(mesh_text);
        for (const DomainSpec& d : domains)
            for (size_t i = 0; i < d.vertices.size(); ++i) {
                const VertexSpec& p = d.vertices[i];
                // The index wraps to close the outline: of four vertices, number 3 pairs with
                // number 0.
                const VertexSpec& q = d.vertices[(i + 1) % d.vertices.size()];
                sides_.push_back({{p.x, p.y}, {q.x, q.y}, p.code, false});
                vertices_.push_back({{p.x, p.y}, p.code});
            }
        if (sides_unshared) return;
        // Counter-clockwise neighbours run their common side in opposite directions, so
        // (1,0)-(1,1) matches (1,1)-(1,0). The comparison is exact and needs both ends equal; a
        // side covering only part of another stays unshared.
        for (GeometrySide& s : sides_)
            for (const GeometrySide& o : sides_)
                if (same(o.a, s.b) && same(o.b, s.a)) s.shared = true;
    }

    void check_file(int code, const std::string& text, std::vector<std::string>& faults) {
        std::vector<Row> rows = read_rows(text);
        size_t before = faults.size();
        for (const Row& r : rows) check_row(code, r, faults);
        // The chain checks look nodes up with operator[], which would insert an unlisted number as
        // a node at (0, 0), so they run only once check_row has accepted each row.
        if (faults.size() > before) return;
        std::set<int> members;
        std::vector<Row> chain;
        // The last row only names the node after the chain, so rows 5, 6, 7 make 5 and 6 members.
        // A lone row therefore has no member at all.
        auto close = [&] {
            if (chain.size() == 1) faults.push_back(fault("contour_%d: chain of the single row %d", code, chain[0].number));
            for (size_t i = 0; i + 1 < chain.size(); ++i) {
                members.insert(chain[i].number);
                std::string problem = member_fault(code, chain[i]);
                if (!problem.empty()) faults.push_back(problem);
            }
            chain.clear();
        };
        for (const Row& r : rows) {
            // A marked row that cannot be a member ends its chain even when
            // the next chain begins at the boundary node after it.
            bool follows = !chain.empty() && successors_[chain.back().number].count(r.number) &&
                           !(chain.back().chain_mark && !member_fault(code, chain.back()).empty());
            if (!follows) close();
            chain.push_back(r);
        }
        close();
        for (const auto& [number, point] : nodes_)
            for (const GeometrySide& s : sides_)
                if (!s.shared && s.code == code && runs_inside(number, s) && !members.count(number))
                    faults.push_back(fault("contour_%d: boundary node %d of the code is not listed", code, number));
    }

private:
    static bool same(MeshPoint p, MeshPoint q) { return p.x == q.x && p.y == q.y; }

    void read_mesh(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        long node_count = 0, element_count = 0;
        in >> node_count >> element_count;
        // Extraction stops before the newline; without this call the rest of the counts line would
        // be taken for the first node.
        std::getline(in, line);
        for (long i = 0; i < node_count && std::getline(in, line); ++i) {
            int number;
            MeshPoint p;
            if (std::sscanf(line.c_str(), "%d %lf %lf", &number, &p.x, &p.y) == 3) nodes_[number] = p;
        }
        std::map<std::pair<int, int>, int> edges;
        for (long i = 0; i < element_count && std::getline(in, line); ++i) {
            int number, kind, corner[4];
            if (std::sscanf(line.c_str(), "%d %d quad %d %d %d %d", &number, &kind, &corner[0], &corner[1],
                            &corner[2], &corner[3]) != 6)
                continue;
            // Edges keep their direction. Element 1 2 3 4 gives 2-3 and its neighbour 2 5 6 3
            // gives 3-2, so that edge is interior, while 1-2 has no reverse and is boundary.
            for (int k = 0; k < 4; ++k) edges[{corner[k], corner[(k + 1) % 4]}] += 1;
        }
        // Counter-clockwise elements: a boundary edge is used once, in the
        // direction the boundary runs.
        for (const auto& [edge, uses] : edges)
            if (uses == 1 && !edges.count({edge.second, edge.first})) successors_[edge.first].insert(edge.second);
    }

    static std::vector<Row> read_rows(const std::string& text) {
        std::vector<Row> rows;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            Row r{};
            char mark[8] = "";
            double z;
            // The fifth word is optional: a row of four numbers leaves mark empty and still
            // counts.
            if (std::sscanf(line.c_str(), "%d %lf %lf %lf %7s", &r.number, &r.x, &r.y, &z, mark) >= 4) {
                r.chain_mark = std::string(mark) == "n_i";
                rows.push_back(r);
            }
        }
        return rows;
    }

    // Where p lies along s, from 0 at its start to 1 at its end; -1 off it.
    static double along(MeshPoint p, const GeometrySide& s) {
        double lx = s.b.x - s.a.x, ly = s.b.y - s.a.y;
        // Projection onto the side as a share of its length: for (0,0)-(2,0) and p = (0.5,0), t =
        // 1 / 4 = 0.25.
        double t = ((p.x - s.a.x) * lx + (p.y - s.a.y) * ly) / (lx * lx + ly * ly);
        double dx = s.a.x + t * lx - p.x, dy = s.a.y + t * ly - p.y;
        if (t < -1e-9 || t > 1 + 1e-9 || dx * dx + dy * dy > 1e-12) return -1;
        return t;
    }

    // The node lies inside s and the boundary goes on from it along s; this
    // tells apart the coincident sides of two unshared domains.
    bool runs_inside(int number, const GeometrySide& s) {
        double t = along(nodes_[number], s);
        // Drops the side's ends, which are judged by vertex codes, and also the -1 of a node off
        // the side.
        if (t < 1e-9 || t > 1 - 1e-9) return false;
        // On coincident sides running opposite ways, a node at 0.25 with its successor at 0.5 sits
        // at 0.75 and 0.5 on the other, so only the first side matches.
        for (int next : successors_[number])
            if (along(nodes_[next], s) > t) return true;
        return false;
    }

    void check_row(int code, const Row& r, std::vector<std::string>& faults) {
        auto found = nodes_.find(r.number);
        if (found == nodes_.end()) {
            faults.push_back(fault("contour_%d: node %d is not in the mesh file", code, r.number));
            return;
        }
        MeshPoint p = found->second;
        if (std::fabs(p.x - r.x) > 1e-6 || std::fabs(p.y - r.y) > 1e-6)
            faults.push_back(fault("contour_%d: node %d is elsewhere in the mesh file", code, r.number));
        if (successors_[r.number].empty())
            faults.push_back(fault("contour_%d: node %d is not on the mesh boundary", code, r.number));
        bool on_side = false;
        for (const GeometrySide& s : sides_) on_side = on_side || (!s.shared && along(p, s) >= 0);
        if (!on_side) faults.push_back(fault("contour_%d: node %d is on no unshared side", code, r.number));
    }

    // Returns an empty string for a valid member. Vertices are settled first, by code alone, since
    // runs_inside rejects the ends of a side.
    std::string member_fault(int code, const Row& r) {
        MeshPoint p = nodes_[r.number];
        bool at_vertex = false, coded = false;
        for (const auto& [at, vertex_code] : vertices_)
            if (std::fabs(at.x - p.x) < 1e-6 && std::fabs(at.y - p.y) < 1e-6) {
                at_vertex = true;
                coded = coded || vertex_code == code;
            }
        if (at_vertex) return coded ? "" : fault("contour_%d: no domain gives vertex %d the code", code, r.number);
        if (r.chain_mark) return fault("contour_%d: node %d inside a side is marked n_i", code, r.number);
        for (const GeometrySide& s : sides_)
            if (!s.shared && s.code == code && runs_inside(r.number, s)) return "";
        return fault("contour_%d: node %d is on no side of the code", code, r.number);
    }

    std::map<int, MeshPoint> nodes_;
    // A set, because a node where the boundary touches itself has more than one successor.
    std::map<int, std::set<int>> successors_;
    std::vector<GeometrySide> sides_;
    std::vector<std::pair<MeshPoint, int>> vertices_;  // every domain's vertices and codes
};

}  // namespace

std::vector<std::string> dump_row_faults(const std::vector<DomainSpec>& domains, bool sides_unshared,
                                         const std::string& mesh_text,
                                         const std::vector<std::string>& dump_texts) {
    std::vector<std::string> faults;
    DumpCheck check(domains, sides_unshared, mesh_text);
    // Dump texts are ordered by code, starting with code 1 at index 0.
    for (size_t c = 0; c < dump_texts.size(); ++c) check.check_file(static_cast<int>(c + 1), dump_texts[c], faults);
    return faults;
}
