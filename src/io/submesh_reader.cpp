// The submesh-file reader: triangles, adjacency, sizes at the nodes and the submesh operations.
#include "io/submesh_reader.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/console.h"
#include "base/error.h"
#include "base/line_reader.h"
#include "io/input_file.h"
#include "io/input_numbers.h"
#include "io/number_format.h"
#include "io/size_mesh.h"
#include "size/barycentric.h"
#include "size/point_location.h"
#include "size/submesh_fold.h"
#include "store/nodes.h"
#include "store/submesh.h"
#include "store/unit_scale.h"

namespace {

struct FreeMemory {
    void operator()(void* p) const { std::free(p); }
};

// n zero-filled records, null for none; message 1 when memory runs out.
template <typename T>
T* allocate(size_t n) {
    if (n == 0) return nullptr;
    void* memory = std::calloc(n, sizeof(T));
    if (!memory) report_error(Message::AllocationFailed);
    return static_cast<T*>(memory);
}

// The triangles incident to one submesh node: their place in the shared
// list and how many have been listed so far.
struct Incidence {
    uint32_t count;
    uint32_t offset;
};

// what: "nodes" or "triangles".
uint32_t read_count(LineReader& reader, const char* what) {
    const std::string expected = std::string("expected the number of ") + what;
    int n;
    if (std::sscanf(reader.required(expected), "%d", &n) != 1 || n < 0)
        reader.fail(Message::CorruptInputFile, expected);
    return static_cast<uint32_t>(n);
}

// A record number k must lie in 1 ... count.
bool in_range(int k, uint32_t count) { return k >= 1 && static_cast<uint32_t>(k) <= count; }

// "WHAT K is outside 1 to COUNT".
std::string outside(const char* what, int k, uint32_t count) {
    return std::string(what) + " " + std::to_string(k) + " is outside 1 to " + std::to_string(count);
}

constexpr const char* NODE_LINE = "expected k x y size";
constexpr const char* TRIANGLE_LINE = "expected k a b c";

void read_nodes(LineReader& reader) {
    for (uint32_t i = 0; i < submesh.node_count; ++i) {
        int k;
        double x, y, size;
        if (std::sscanf(reader.required(NODE_LINE), "%d %lf %lf %lf", &k, &x, &y, &size) != 4)
            reader.fail(Message::CorruptInputFile, NODE_LINE);
        if (!in_range(k, submesh.node_count))
            reader.fail(Message::CorruptInputFile, outside("node number", k, submesh.node_count));
        size = scaled_size(size);
        if (!valid_coordinate(x)) reader.fail(Message::CorruptInputFile, "x " + shortest_text(x) + " is not a finite number");
        if (!valid_coordinate(y)) reader.fail(Message::CorruptInputFile, "y " + shortest_text(y) + " is not a finite number");
        if (!valid_size(size))
            reader.fail(Message::CorruptInputFile, "size " + shortest_text(size) + " is not a positive number");
        Node& n = submesh.nodes[k - 1];
        n.number = k;
        n.x = length_in(x);
        n.y = length_in(y);
        n.size = length_in(size);
    }
    // N lines numbered 1 ... N in any order give every number once.
    for (uint32_t i = 0; i < submesh.node_count; ++i)
        if (submesh.nodes[i].number == 0)
            reader.fail_in_file(Message::CorruptInputFile, "no line for node " + std::to_string(i + 1));
}

void read_triangles(LineReader& reader, Incidence* incidence) {
    for (uint32_t i = 0; i < submesh.triangle_count; ++i) {
        int k, c[3];
        if (std::sscanf(reader.required(TRIANGLE_LINE), "%d %d %d %d", &k, &c[0], &c[1], &c[2]) != 4)
            reader.fail(Message::CorruptInputFile, TRIANGLE_LINE);
        if (!in_range(k, submesh.triangle_count))
            reader.fail(Message::CorruptInputFile, outside("triangle number", k, submesh.triangle_count));
        for (int corner : c)
            if (!in_range(corner, submesh.node_count))
                reader.fail(Message::CorruptInputFile, outside("corner", corner, submesh.node_count));
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0])
            reader.fail(Message::CorruptInputFile, "a corner is repeated");
        SubmeshTriangle& t = submesh.triangles[k - 1];
        t.number = k;
        for (int f = 0; f < 3; ++f) {
            t.corners[f] = &submesh.nodes[c[f] - 1];
            incidence[c[f] - 1].count += 1;
        }
        if (twice_signed_area(*t.corners[0], *t.corners[1], *t.corners[2]) == 0)
            reader.fail(Message::CorruptInputFile, "the triangle has no area");
    }
    for (uint32_t i = 0; i < submesh.triangle_count; ++i)
        if (submesh.triangles[i].number == 0)
            reader.fail_in_file(Message::CorruptInputFile, "no line for triangle " + std::to_string(i + 1));
}

uint32_t node_index(const Node* n) { return static_cast<uint32_t>(n - submesh.nodes); }

// Links i with every triangle listed before it that shares an edge, and
// reports the pairs that run along their shared edge in the same direction.
// Returns false when such a pair was found.
bool link_triangle(SubmeshTriangle& i, const Incidence* incidence, SubmeshTriangle** listed) {
    bool oriented = true;
    for (Node* v : i.corners) {
        const Incidence& at = incidence[node_index(v)];
        for (uint32_t j = 0; j < at.count; ++j) {
            SubmeshTriangle& d = *listed[at.offset + j];
            for (int f = 0; f < 3; ++f) {
                Node* from = i.corners[f];
                Node* to = i.corners[(f + 1) % 3];
                for (int t = 0; t < 3; ++t) {
                    int before = (t + 2) % 3;
                    if (from == d.corners[t] && to == d.corners[before]) {
                        i.neighbours[f] = &d;
                        d.neighbours[before] = &i;
                    } else if (to == d.corners[t] && from == d.corners[before]) {
                        console_printf("Triangle %d o %d bad oriented.\n", i.number, d.number);
                        oriented = false;
                    }
                }
            }
        }
    }
    return oriented;
}

// Builds the neighbour links through the per-node lists of incident
// triangles, so each triangle meets only those sharing a corner with it.
bool build_adjacency(Incidence* incidence, SubmeshTriangle** listed) {
    uint32_t offset = 0;
    for (uint32_t k = 0; k < submesh.node_count; ++k) {
        incidence[k].offset = offset;
        offset += incidence[k].count;
        incidence[k].count = 0;
    }
    bool oriented = true;
    for (uint32_t k = 0; k < submesh.triangle_count; ++k) {
        SubmeshTriangle& i = submesh.triangles[k];
        if (!link_triangle(i, incidence, listed)) oriented = false;
        for (Node* v : i.corners) {
            Incidence& at = incidence[node_index(v)];
            listed[at.offset + at.count] = &i;
            at.count += 1;
        }
    }
    return oriented;
}

// Takes the submesh size at every node made so far; false when some node
// lies outside the submesh.
bool locate_existing_nodes() {
    bool covered = true;
    SubmeshTriangle* first = submesh.triangle_count > 0 ? &submesh.triangles[0] : nullptr;
    node_pool.for_each([&](Node& n) {
        n.triangle = locate_in_submesh(n, first);
        if (n.triangle) {
            interpolate_size(n);
        } else {
            console_printf("Node %d out of triangle submesh.\n", n.number);
            covered = false;
        }
    });
    return covered;
}

// The tables build_adjacency links the triangles with, freed once it has.
struct LinkTables {
    std::unique_ptr<Incidence, FreeMemory> incidence;
    std::unique_ptr<SubmeshTriangle*, FreeMemory> listed;
};

// The submesh's node and triangle records, zero-filled, and the tables to
// link them.
LinkTables allocate_submesh(uint32_t node_count, uint32_t triangle_count) {
    submesh.nodes = allocate<Node>(node_count);
    submesh.node_count = node_count;
    submesh.triangles = allocate<SubmeshTriangle>(triangle_count);
    submesh.triangle_count = triangle_count;
    return {std::unique_ptr<Incidence, FreeMemory>(allocate<Incidence>(node_count)),
            std::unique_ptr<SubmeshTriangle*, FreeMemory>(allocate<SubmeshTriangle*>(3 * size_t{triangle_count}))};
}

// A solver's mesh (.msh, .vtu) as the submesh records, with the incidence
// counts read_triangles makes for a submesh file.
void take_size_mesh(const SizeMesh& m, Incidence* incidence, const std::string& name) {
    for (uint32_t i = 0; i < submesh.node_count; ++i) {
        Node& n = submesh.nodes[i];
        n.number = static_cast<int32_t>(i + 1);
        n.x = length_in(m.x[i]);
        n.y = length_in(m.y[i]);
        n.size = length_in(m.size[i]);
    }
    for (uint32_t k = 0; k < submesh.triangle_count; ++k) {
        SubmeshTriangle& t = submesh.triangles[k];
        t.number = static_cast<int32_t>(k + 1);
        for (int f = 0; f < 3; ++f) {
            t.corners[f] = &submesh.nodes[m.triangles[k][static_cast<std::size_t>(f)]];
            incidence[m.triangles[k][static_cast<std::size_t>(f)]].count += 1;
        }
        if (twice_signed_area(*t.corners[0], *t.corners[1], *t.corners[2]) == 0)
            size_file_fault(name, "a triangle of no area at node " + std::to_string(m.tag[m.triangles[k][0]]));
    }
}

bool solver_mesh(const std::string& name) { return name.ends_with(".msh") || name.ends_with(".vtu"); }

// Locates the nodes made so far and marks the submesh loaded; message 20
// when the triangles were badly oriented or a node lies outside.
void finish_loading(bool sound) {
    if (!locate_existing_nodes()) sound = false;
    submesh.loaded = true;

    if (!sound) report_error(Message::SubmeshBadlyOrientedOrTooSmall);
}

}  // namespace

void load_submesh(const std::string& name, const std::string& field) {
    if (solver_mesh(name)) {
        SizeMesh m = name.ends_with(".msh") ? read_msh_size_field(name, field) : read_vtu_size_field(name, field);
        LinkTables links = allocate_submesh(static_cast<uint32_t>(m.x.size()), static_cast<uint32_t>(m.triangles.size()));
        take_size_mesh(m, links.incidence.get(), name);
        bool sound = build_adjacency(links.incidence.get(), links.listed.get());
        if (sound && submesh_folds()) size_file_fault(name, "triangles fold over one another");
        return finish_loading(sound);
    }
    InputFile file(open_input_file(name));
    LineReader reader(file.get(), name);
    uint32_t node_count = read_count(reader, "nodes");
    uint32_t triangle_count = read_count(reader, "triangles");
    LinkTables links = allocate_submesh(node_count, triangle_count);

    read_nodes(reader);
    read_triangles(reader, links.incidence.get());
    bool sound = build_adjacency(links.incidence.get(), links.listed.get());
    if (sound && submesh_folds()) reader.fail_in_file(Message::CorruptInputFile, "triangles fold over one another");
    file.reset();
    links = {};
    finish_loading(sound);
}
