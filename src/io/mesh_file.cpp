// The write_mesh stage: the AVS UCD mesh file.
#include "io/mesh_file.h"

#include <cstddef>

#include "base/error.h"
#include "base/run_shape.h"
#include "base/settings.h"
#include "io/node_coordinates.h"
#include "io/output_file.h"
#include "io/rows_on_workers.h"
#include "store/elems.h"
#include "store/geometry_ops.h"
#include "store/live_counts.h"
#include "store/nodes.h"

// Whether every node's coordinates come from the default operation, which
// any thread may call.
static bool default_output_everywhere() {
    return (run_shape.replaced_operations & operation_bit(offsetof(GeometryOps, output_coordinates))) == 0;
}

void write_mesh_file() {
    OutputFile f;
    if (settings.mesh_file == "stdout")
        f.open_stdout();
    else
        f.open_or_fail(settings.mesh_file);

    // " %8d %8d %8d %8d %8d\n"
    f.put("# Resultats del nou Kirom.\n");
    for (long count : {long{live_node_count}, long{live_element_count}, 0L, 0L, 0L}) {
        f.put(' ');
        f.put_int(count, 8);
    }
    f.put('\n');
    // " %8d %14.7lf %14.7lf %14.7lf\n"
    put_rows(
        f, node_pool, [](const Node& n) { return !(n.flags & NODE_DELETED); },
        [](auto& out, const Node& n) {
            double c[3];
            node_output_coordinates(n, c);
            out.put(' ');
            out.put_int(n.number, 8);
            for (double v : c) {
                out.put(' ');
                out.put_fixed(v, 14, 7);
            }
            out.put('\n');
        },
        default_output_everywhere());
    // " %8d 0 quad %8d %8d %8d %8d\n"
    put_rows(
        f, element_pool, [](const Element& e) { return !(e.flags & ELEM_DELETED); },
        [](auto& out, const Element& e) {
            out.put(' ');
            out.put_int(e.number, 8);
            out.put(" 0 quad");
            for (const Node* corner : e.nodes) {
                out.put(' ');
                out.put_int(corner->number, 8);
            }
            out.put('\n');
        },
        true);
    f.finish();
}
