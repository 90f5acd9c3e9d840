// The printout of a loop that cannot be split.
#include "mesh/dump_loop.h"

#include "base/console.h"
#include "store/records.h"
#include "store/unit_scale.h"

namespace {

// Prints a loop by following next from its first node, comparing each node's prev with the node
// visited just before. The count of printed nodes bounds the walk when the links never lead back.
constexpr int DUMP_LIMIT = 4001;

void print_point(const Node& p) { console_printf("(%5.3lf,%5.3lf)", length_out(p.x), length_out(p.y)); }

void check_link(const Node& p, const Node* before) {
    if (p.prev != before)
        console_printf("[!! Warning !! broken link !!(%5.3lf,%5.3lf)]", length_out(p.prev->x),
                       length_out(p.prev->y));
}

}  // namespace

void dump_loop(const Node& first) {
    print_point(first);
    const Node* before = &first;
    int printed = 0;
    for (const Node* p = first.next; p != &first; p = p->next) {
        print_point(*p);
        check_link(*p, before);
        printed += 1;
        if (printed == DUMP_LIMIT) {
            console_printf("Crash !!!!!!!!!!!!");
            return;
        }
        before = p;
    }
    // The first node's prev can be checked only now, when the last node is known.
    check_link(first, before);
}
