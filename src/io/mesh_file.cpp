// The write_mesh stage: the AVS UCD mesh file.
#include "io/mesh_file.h"

#include "base/error.h"
#include "base/settings.h"
#include "io/node_coordinates.h"
#include "io/output_file.h"
#include "store/elems.h"
#include "store/live_counts.h"
#include "store/nodes.h"

void write_mesh_file() {
    OutputFile f;
    if (settings.mesh_file == "stdout")
        f.open_stdout();
    else if (!f.open(settings.mesh_file))
        report_error(Message::CannotOpenOutputFile);

    // " %8d %8d %8d %8d %8d\n"
    f.put("# Resultats del nou Kirom.\n");
    for (long count : {long{live_node_count}, long{live_element_count}, 0L, 0L, 0L}) {
        f.put(' ');
        f.put_int(count, 8);
    }
    f.put('\n');
    // " %8d %14.7lf %14.7lf %14.7lf\n"
    for_each_live_node([&](const Node& n) {
        double c[3];
        node_output_coordinates(n, c);
        f.put(' ');
        f.put_int(n.number, 8);
        for (double v : c) {
            f.put(' ');
            f.put_fixed(v, 14, 7);
        }
        f.put('\n');
    });
    // " %8d 0 quad %8d %8d %8d %8d\n"
    for_each_live_element([&](const Element& e) {
        f.put(' ');
        f.put_int(e.number, 8);
        f.put(" 0 quad");
        for (const Node* corner : e.nodes) {
            f.put(' ');
            f.put_int(corner->number, 8);
        }
        f.put('\n');
    });
    f.finish();
}
