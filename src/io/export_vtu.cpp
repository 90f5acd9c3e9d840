// VTK XML unstructured grid, ASCII: the live nodes as points, the elements
// as quads (cell type 9) and the edges of coded sides as lines (type 3).
// Cell data: "domain" and "code" (0 where they do not apply) and, when the
// statistics ran, the elements' "distortion" and "size_log_ratio" (0 on
// lines). Field data: for every code and domain used that a Name or
// Material line names, an array of that name holding the number and the
// dimension (1 for codes, 2 for domains), as Gmsh's physical names pair them.
// With --export-size, point data "size": the size each node got.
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

constexpr int VTK_LINE = 3, VTK_QUAD = 9;

void open_array(OutputFile& f, const char* type, const char* name, int components = 1) {
    f.put("<DataArray type=\"");
    f.put(type);
    f.put("\" Name=\"");
    f.put(name);
    if (components != 1) {
        f.put("\" NumberOfComponents=\"");
        f.put_int(components, 0);
    }
    f.put("\" format=\"ascii\">\n");
}

void close_array(OutputFile& f) { f.put("</DataArray>\n"); }

// A cell-data array: one value per element, then one per coded edge.
template <typename ElementValue, typename EdgeValue>
void put_cell_array(OutputFile& f, const char* type, const char* name, const std::vector<CodedEdge>& edges,
                    ElementValue element_value, EdgeValue edge_value) {
    open_array(f, type, name);
    // Elements first, then edges: VTK matches cell data to cells by position, so all the cell
    // arrays must keep this one order. Building each of them here ensures it.
    for_each_live_element([&](const Element& e) {
        element_value(e);
        f.put('\n');
    });
    for (const CodedEdge& edge : edges) {
        edge_value(edge);
        f.put('\n');
    }
    close_array(f);
}

void put_names(OutputFile& f, const std::vector<uint32_t>& codes) {
    std::string text;
    auto put_name = [&](const std::string& name, uint32_t n, const char* dimension) {
        text += "<DataArray type=\"Int32\" Name=\"" + name + "\" NumberOfTuples=\"2\" format=\"ascii\">\n" +
                std::to_string(n) + " " + dimension + "\n</DataArray>\n";
    };
    for (uint32_t c : codes)
        if (settings.code_names.count(c)) put_name(code_name(c), c, "1");
    for (uint32_t d : domains_used())
        if (settings.domain_names.count(d)) put_name(domain_name(d), d, "2");
    if (text.empty()) return;
    f.put("<FieldData>\n");
    f.put(text);
    f.put("</FieldData>\n");
}

}  // namespace

void write_vtu(OutputFile& f) {
    std::vector<CodedEdge> edges = coded_edges();
    std::vector<int32_t> place = live_places();
    long points = 0, quads = 0;
    for_each_live_node([&](const Node&) { points += 1; });
    for_each_live_element([&](const Element&) { quads += 1; });

    f.put("<?xml version=\"1.0\"?>\n"
          "<VTKFile type=\"UnstructuredGrid\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
          "<UnstructuredGrid>\n");
    put_names(f, codes_used(edges));
    f.put("<Piece NumberOfPoints=\"");
    f.put_int(points, 0);
    f.put("\" NumberOfCells=\"");
    f.put_int(quads + static_cast<long>(edges.size()), 0);
    f.put("\">\n<Points>\n");
    open_array(f, "Float64", "Points", 3);
    for_each_live_node([&](const Node& n) {
        double c[3];
        node_output_coordinates(n, c);
        f.put_shortest(c[0]);
        f.put(' ');
        f.put_shortest(c[1]);
        f.put(' ');
        f.put_shortest(c[2]);
        f.put('\n');
    });
    close_array(f);
    f.put("</Points>\n<Cells>\n");
    auto put_places = [&](std::initializer_list<const Node*> nodes) {
        const char* gap = "";
        for (const Node* n : nodes) {
            f.put(gap);
            f.put_int(place[n->number], 0);
            gap = " ";
        }
    };
    put_cell_array(
        f, "Int64", "connectivity", edges,
        [&](const Element& e) { put_places({e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3]}); },
        [&](const CodedEdge& edge) { put_places({edge.a, edge.b}); });
    long offset = 0;
    put_cell_array(
        f, "Int64", "offsets", edges, [&](const Element&) { f.put_int(offset += 4, 0); },
        [&](const CodedEdge&) { f.put_int(offset += 2, 0); });
    put_cell_array(
        f, "UInt8", "types", edges, [&](const Element&) { f.put_int(VTK_QUAD, 0); },
        [&](const CodedEdge&) { f.put_int(VTK_LINE, 0); });
    f.put("</Cells>\n<CellData>\n");
    put_cell_array(
        f, "Int32", "domain", edges, [&](const Element& e) { f.put_int(drawn_domain(e), 0); },
        [&](const CodedEdge&) { f.put('0'); });
    put_cell_array(
        f, "Int32", "code", edges, [&](const Element&) { f.put('0'); },
        [&](const CodedEdge& edge) { f.put_int(edge.code, 0); });
    if (statistics_ran()) {
        put_cell_array(
            f, "Float64", "distortion", edges, [&](const Element& e) { f.put_shortest(e.shape_quality); },
            [&](const CodedEdge&) { f.put('0'); });
        put_cell_array(
            f, "Float64", "size_log_ratio", edges, [&](const Element& e) { f.put_shortest(e.size_log_ratio); },
            [&](const CodedEdge&) { f.put('0'); });
    }
    f.put("</CellData>\n");
    if (settings.export_sizes) {
        f.put("<PointData>\n");
        open_array(f, "Float64", "size");
        for_each_live_node([&](const Node& n) {
            f.put_shortest(node_output_size(n));
            f.put('\n');
        });
        close_array(f);
        f.put("</PointData>\n");
    }
    f.put("</Piece>\n</UnstructuredGrid>\n</VTKFile>\n");
}
