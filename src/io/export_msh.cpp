// Gmsh MSH 2.2 ASCII: quadrangles in physical groups "domain_D" (tag D, the
// drawn domain's number) and the mesh edges on coded sides, interfaces
// included, as lines in groups "code_C" (tag C, the code); a Name or
// Material line names the group instead. Physical tags are per dimension,
// so the two sets of numbers do not clash. With --export-size, the
// $NodeData view "size": the size each node got.
#include <string>
#include <vector>

#include "base/settings.h"
#include "io/export_parts.h"
#include "io/node_coordinates.h"
#include "io/output_file.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/nodes.h"

namespace {

void put_group(OutputFile& f, int dimension, uint32_t tag, const std::string& name) {
    f.put_int(dimension, 0);
    f.put(' ');
    f.put_int(tag, 0);
    f.put(" \"");
    f.put(name);
    f.put("\"\n");
}

// The element's type, two tags (physical, elementary) and nodes.
void put_element_head(OutputFile& f, long id, int type, uint32_t tag) {
    f.put_int(id, 0);
    f.put(' ');
    f.put_int(type, 0);
    f.put(" 2 ");
    f.put_int(tag, 0);
    f.put(' ');
    f.put_int(tag, 0);
}

// The size each node got, as the view "size" of one value per node.
void put_node_sizes(OutputFile& f, long nodes) {
    f.put("$NodeData\n1\n\"size\"\n1\n0\n3\n0\n1\n");
    f.put_int(nodes, 0);
    f.put('\n');
    for_each_live_node([&](const Node& n) {
        f.put_int(n.number, 0);
        f.put(' ');
        f.put_shortest(node_output_size(n));
        f.put('\n');
    });
    f.put("$EndNodeData\n");
}

}  // namespace

void write_msh(OutputFile& f) {
    constexpr int LINE = 1, QUADRANGLE = 3;
    std::vector<CodedEdge> edges = coded_edges();
    std::vector<uint32_t> codes = codes_used(edges), domains = domains_used();
    long quads = 0;
    for_each_live_element([&](const Element&) { quads += 1; });

    f.put("$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$PhysicalNames\n");
    f.put_int(static_cast<long>(codes.size() + domains.size()), 0);
    f.put('\n');
    for (uint32_t c : codes) put_group(f, 1, c, code_name(c));
    for (uint32_t d : domains) put_group(f, 2, d, domain_name(d));
    f.put("$EndPhysicalNames\n$Nodes\n");
    long nodes = 0;
    for_each_live_node([&](const Node&) { nodes += 1; });
    f.put_int(nodes, 0);
    f.put('\n');
    for_each_live_node([&](const Node& n) {
        double c[3];
        node_output_coordinates(n, c);
        f.put_int(n.number, 0);
        for (double v : c) {
            f.put(' ');
            f.put_shortest(v);
        }
        f.put('\n');
    });
    f.put("$EndNodes\n$Elements\n");
    f.put_int(quads + static_cast<long>(edges.size()), 0);
    f.put('\n');
    for_each_live_element([&](const Element& e) {
        put_element_head(f, e.number, QUADRANGLE, drawn_domain(e));
        for (const Node* corner : e.nodes) {
            f.put(' ');
            f.put_int(corner->number, 0);
        }
        f.put('\n');
    });
    long id = quads;
    for (const CodedEdge& edge : edges) {
        put_element_head(f, ++id, LINE, edge.code);
        f.put(' ');
        f.put_int(edge.a->number, 0);
        f.put(' ');
        f.put_int(edge.b->number, 0);
        f.put('\n');
    }
    f.put("$EndElements\n");
    if (settings.export_sizes) put_node_sizes(f, nodes);
}
