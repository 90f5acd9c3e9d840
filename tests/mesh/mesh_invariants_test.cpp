/*
 * Meshes a table of polygons through the stage slots and checks that each mesh conforms and that
 * the loop it came from is left as it was. For each domain the program state is reset,
 * make_polygon builds the loop, and a task starting at its first node goes to the convex or the
 * reflex slot. The node and element stores are shared by the whole program, so the reset has to
 * come before the loop is built. The snapshot is taken before the mesher runs and compared after
 * it.
 */
#include <string>
#include <vector>

#include "base/stage_slots.h"
#include "loop_fixture.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "store/elems.h"
#include "test_support.h"

namespace {

struct Domain2D {
    std::string name;
    std::vector<Point> vertices;
    std::vector<int> counts;
    std::vector<double> sizes;
};

// counts add up to an even number in each row, for instance 4 + 4 + 2 = 10 for the triangle.
// Quadrilaterals need this: four sides per element count inner edges twice and loop sides once, so
// an odd loop cannot be meshed.
const std::vector<Domain2D>& domains() {
    static const std::vector<Domain2D> table = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {4, 4, 4, 4}, {}},
        {"rectangle", {{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {3, 2, 3, 2}, {}},
        {"graded square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {6, 4, 2, 4}, {0.5, 0.5, 1.5, 1.5}},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, {4, 4, 2}, {}},
        {"trapezoid", {{0, 0}, {5, 0}, {4, 2}, {1, 2}}, {5, 3, 3, 3}, {}},
        {"hexagon",
         {{2, 0}, {1, 1.732}, {-1, 1.732}, {-2, 0}, {-1, -1.732}, {1, -1.732}},
         {2, 2, 2, 2, 2, 2},
         {}},
        {"L-shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {4, 2, 2, 2, 2, 4}, {0.5}},
        {"C-shape",
         {{0, 0}, {4, 0}, {4, 1}, {1, 1.2}, {1, 1.8}, {4, 2}, {4, 3}, {0, 3}},
         {4, 1, 3, 1, 3, 1, 4, 3},
         {}},
        {"notched rectangle",
         {{0, 0}, {6, 0}, {6, 2}, {3.5, 2}, {3, 1}, {2.5, 2}, {0, 2}},
         {6, 2, 3, 1, 1, 3, 2},
         {}},
        {"fine square", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {20, 20, 20, 20}, {}},
        {"long strip", {{0, 0}, {60, 0}, {60, 1}, {0, 1}}, {60, 1, 60, 1}, {}},
    };
    return table;
}

// Meshes every domain as the driver does (reflex slot when any loop node is
// reflex), with and without the symmetry shortcut, and checks the result.
TEST(MeshInvariants, EveryDomainGivesAConformingCounterClockwiseMesh) {
    for (bool symmetry : {true, false}) {
        for (const Domain2D& d : domains()) {
            SCOPED_TRACE(d.name + (symmetry ? "" : " without symmetry"));
            reset_program_state();
            // Turns a program exit into an exception, so that one failing domain is reported and
            // the others still run.
            set_exit_handler([](int status) { throw ProgramExit{status}; });
            // Both slots are replaced because the reflex entry hands loops without a reflex node
            // on to the convex slot.
            if (!symmetry) {
                stage_slots.mesh_loop = convex_entry_no_symmetry;
                stage_slots.mesh_loop_reflex = reflex_entry_no_symmetry;
            }
            std::vector<Node*> loop = make_polygon(d.vertices, d.counts, 1.0, d.sizes);
            bool reflex = false;
            // One reflex node is enough. Nodes inside a side have an angle of pi, below the flag's
            // limit, and do not count.
            for (Node* n : loop) reflex = reflex || (n->flags & NODE_REFLEX);
            LoopSnapshot before(loop);
            LoopTask task = loop_task(loop[0]);
            try {
                if (reflex)
                    stage_slots.mesh_loop_reflex(task);
                else
                    stage_slots.mesh_loop(task);
            } catch (const ProgramExit& e) {
                ADD_FAILURE() << "program ended with status " << e.status;
                // A mesher stopped halfway may leave the loop split, so the checks below are
                // skipped.
                continue;
            }
            before.expect_unchanged();
            expect_valid_mesh(loop);
        }
    }
    // There is no fixture here, so the test removes its handler and state itself.
    set_exit_handler(nullptr);
    reset_program_state();
}

}  // namespace
