#include "io/mesh_file.h"

#include <cstdio>

#include "improve/live_counts.h"
#include "io/settings.h"
#include "run/error.h"
#include "store/blocks.h"
#include "store/elems.h"
#include "store/nodes.h"

static void output_coordinates(const Node& n, double out[3]) {
    if (n.domain)
        n.domain->ops.output_coordinates(n, out);
    else
        default_output_coordinates(n, out);
}

void write_mesh_file() {
    bool to_stdout = settings.mesh_file == "stdout";
    FILE* f = to_stdout ? stdout : std::fopen(settings.mesh_file.c_str(), "w");
    if (!f) report_error(15);

    std::fprintf(f, "# Resultats del nou Kirom.\n");
    std::fprintf(f, " %8d %8d %8d %8d %8d\n", live_node_count, live_element_count, 0, 0, 0);
    for_each_live_node([&](const Node& n) {
        double c[3];
        output_coordinates(n, c);
        std::fprintf(f, " %8d %14.7lf %14.7lf %14.7lf\n", n.number, c[0], c[1], c[2]);
    });
    for_each_live_element([&](const Element& e) {
        std::fprintf(f, " %8d 0 quad %8d %8d %8d %8d\n", e.number, e.nodes[0]->number,
                     e.nodes[1]->number, e.nodes[2]->number, e.nodes[3]->number);
    });

    if (to_stdout)
        std::fflush(f);
    else
        std::fclose(f);
}
