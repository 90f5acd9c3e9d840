#include "improve/smoothing.h"

#include <cmath>
#include <vector>

#include "base/settings.h"
#include "base/stage_slots.h"
#include "base/workers.h"
#include "improve/smoothing_constraint.h"
#include "io/parameter_file.h"
#include "mesh/quad_grid.h"
#include "run/stage_settings.h"
#include "test_support.h"

namespace {

using Smoothing = KiromTest;

const SmoothingGoal GOALS[] = {SmoothingGoal::mean_height, SmoothingGoal::right_corner};

std::vector<Point> positions() {
    std::vector<Point> out;
    node_pool.for_each([&](Node& n) { out.push_back({n.x, n.y}); });
    return out;
}

bool same_position(const Node& n, const Point& p) { return n.x == p.x && n.y == p.y; }

// The step of node p in the current mesh.
Step step_of(const Node* p, SmoothingGoal goal, double eps) {
    const SmoothingNet net = make_smoothing_net(false);
    return smoothing_step(net, node_pool.index_of(p), goal, eps);
}

// Signed doubled area of every live element is positive.
void expect_counter_clockwise() {
    for_each_live_element([](Element& e) {
        double twice = 0;
        for (int k = 0; k < 4; ++k) {
            const Node& p = *e.nodes[k];
            const Node& q = *e.nodes[(k + 1) % 4];
            twice += p.x * q.y - p.y * q.x;
        }
        EXPECT_GT(twice, 0) << "element " << e.number;
    });
}

// A deterministic jitter of up to a quarter of the spacing.
double jitter(int i, int j, int axis) {
    return 0.25 * std::sin(12.9898 * i + 78.233 * j + 37.719 * axis);
}

void perturb_interior(QuadGrid& g) {
    for (int j = 1; j < g.ny; ++j)
        for (int i = 1; i < g.nx; ++i) {
            g.at(i, j)->x += jitter(i, j, 0);
            g.at(i, j)->y += jitter(i, j, 1);
        }
}

}  // namespace

TEST_F(Smoothing, RegularGridDoesNotMoveAndGetsTwoSweeps) {
    for (SmoothingGoal goal : GOALS) {
        reset_program_state();
        QuadGrid g(4, 3);
        std::vector<Point> before = positions();
        EXPECT_EQ(smooth_mesh(goal), 2);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(same_position(node_pool.at(i), before[i])) << "node " << i + 1;
    }
}

TEST_F(Smoothing, DisplacedNodeReturnsToTheCentre) {
    // One free node: its goal is quadratic, so the first sweep solves it and
    // the second finds nothing left to do.
    for (SmoothingGoal goal : GOALS) {
        reset_program_state();
        QuadGrid g(2, 2);
        Node* centre = g.at(1, 1);
        centre->x = 1.3;
        centre->y = 0.8;
        EXPECT_EQ(smooth_mesh(goal), 2);
        EXPECT_NEAR(centre->x, 1.0, 1e-8);
        EXPECT_NEAR(centre->y, 1.0, 1e-8);
    }
}

TEST_F(Smoothing, StepMinimisesTheWeightedHeightAndOffsetGoals) {
    // Two unlike elements around p: the step must be the exact minimiser of
    // sum w (h + n/l . d - g)^2 + e (tau + t . d)^2, with e = 4 / (mean l)^2
    // and the goal and weight of each implementation.
    Node* p = grid_node(0.1, 0.2);
    const double corners[2][3][2] = {{{1, 0}, {1, 1}, {0, 1}},
                                     {{-1, 0.1}, {-1, -1}, {0.2, -1.3}}};
    struct View {
        double l, nx, ny, tx, ty, h, tau;
    } views[2];
    for (int k = 0; k < 2; ++k) {
        Node* b = grid_node(corners[k][0][0], corners[k][0][1]);
        Node* x = grid_node(corners[k][1][0], corners[k][1][1]);
        Node* a = grid_node(corners[k][2][0], corners[k][2][1]);
        grid_quad(p, b, x, a);
        double l = std::hypot(b->x - a->x, b->y - a->y);
        double tx = (b->x - a->x) / l, ty = (b->y - a->y) / l;
        double area = ((p->x - a->x) * (b->y - a->y) - (p->y - a->y) * (b->x - a->x)) / 2;
        views[k] = {l, ty, -tx, tx, ty, 2 * area / l,
                    tx * (p->x - (a->x + b->x) / 2) + ty * (p->y - (a->y + b->y) / 2)};
    }
    double mean_l = (views[0].l + views[1].l) / 2;
    double e = 4 / (mean_l * mean_l);
    double mean_height = (views[0].h * views[0].l + views[1].h * views[1].l) / (views[0].l + views[1].l);
    for (SmoothingGoal goal : GOALS) {
        double m11 = 0, m12 = 0, m22 = 0, r1 = 0, r2 = 0;
        for (const View& v : views) {
            double g = goal == SmoothingGoal::mean_height ? mean_height : v.l / 2;
            double w = 1 / (g * g);
            m11 += w * v.nx * v.nx + e * v.tx * v.tx;
            m12 += w * v.nx * v.ny + e * v.tx * v.ty;
            m22 += w * v.ny * v.ny + e * v.ty * v.ty;
            r1 += w * (g - v.h) * v.nx - e * v.tau * v.tx;
            r2 += w * (g - v.h) * v.ny - e * v.tau * v.ty;
        }
        double det = m11 * m22 - m12 * m12;
        Step d = step_of(p, goal, 1e-12);
        EXPECT_NEAR(d.dx, (m22 * r1 - m12 * r2) / det, 1e-12);
        EXPECT_NEAR(d.dy, (m11 * r2 - m12 * r1) / det, 1e-12);
        EXPECT_GT(std::abs(d.dx) + std::abs(d.dy), 0.01);  // a real move
    }
}

TEST_F(Smoothing, InvertedElementsPullTheNodeBackInside) {
    // The centre sits above the top boundary: the two upper elements are
    // folded and enter with the floor area.
    for (SmoothingGoal goal : GOALS) {
        reset_program_state();
        QuadGrid g(2, 2);
        g.at(1, 1)->y = 2.5;
        smooth_mesh(goal);
        EXPECT_LT(g.at(1, 1)->y, 2.0);
        expect_counter_clockwise();
    }
}

TEST_F(Smoothing, DisturbedGridSettlesBeforeTheSweepLimit) {
    for (SmoothingGoal goal : GOALS) {
        reset_program_state();
        QuadGrid g(3, 3);
        perturb_interior(g);
        int sweeps = smooth_mesh(goal);
        EXPECT_GT(sweeps, 2);
        EXPECT_LT(sweeps, 20);
        for (int j = 1; j < 3; ++j)
            for (int i = 1; i < 3; ++i) {
                EXPECT_NEAR(g.at(i, j)->x, i, 1e-6);
                EXPECT_NEAR(g.at(i, j)->y, j, 1e-6);
            }
    }
}

TEST_F(Smoothing, LargeDisturbedMeshStopsAfterTwentySweeps) {
    QuadGrid g(30, 30);
    perturb_interior(g);
    EXPECT_EQ(smooth_mesh(SmoothingGoal::mean_height), 20);
    expect_counter_clockwise();
}

TEST_F(Smoothing, OpenDeletedAndNoSmoothNodesKeepTheirCoordinates) {
    QuadGrid g(4, 4);
    perturb_interior(g);
    Node* held = g.at(1, 2);
    Node* gone = g.at(3, 3);
    held->flags |= NODE_NO_SMOOTH;
    gone->flags |= NODE_DELETED;
    Node* lonely = grid_node(7.25, 1.5);  // may move, but has no element
    std::vector<Point> before = positions();
    smooth_standard();
    for (int i = 0; i < node_pool.count(); ++i) {
        const Node& n = node_pool.at(i);
        bool fixed = (n.flags & (NODE_OPEN | NODE_DELETED | NODE_NO_SMOOTH)) || &n == lonely;
        EXPECT_EQ(same_position(n, before[i]), fixed) << "node " << n.number;
    }
}

TEST_F(Smoothing, MinimumDiagonalSkipsDeletedElements) {
    EXPECT_EQ(min_element_diagonal(), 1000000000.0);
    Node* a = grid_node(0, 0);
    Node* b = grid_node(4, 0);
    Node* c = grid_node(4, 3);
    Node* d = grid_node(0, 3);
    grid_quad(a, b, c, d);
    EXPECT_EQ(min_element_diagonal(), 5.0);
    Element* small = grid_quad(grid_node(0, 0), grid_node(1, 0), grid_node(1, 1), grid_node(0, 0.5));
    EXPECT_EQ(min_element_diagonal(), std::sqrt(1.25));  // corner 2 to corner 4
    small->flags |= ELEM_DELETED;
    EXPECT_EQ(min_element_diagonal(), 5.0);
}

TEST_F(Smoothing, ConstraintPullsBackOnlyBeyondTheLimit) {
    // Saved at the origin, now at (3, 4): squared distance 25.
    struct Case {
        double factor, size;
        bool pulled;
    } cases[] = {{25.0, 1.0, false}, {12.5, 2.0, false}, {24.0, 1.0, true}, {1.0, 1.0, true}};
    const Point origin{0, 0};
    for (const Case& c : cases) {
        Node n{};
        n.flags = NODE_CONSTRAINED;
        n.size = c.size;
        Point at{3, 4};
        settings.constraint_factor = c.factor;
        apply_constraint(n, origin, at);
        double r2 = c.factor * c.size;
        EXPECT_EQ(at.x, c.pulled ? r2 / 25 * 3 : 3.0) << c.factor;
        EXPECT_EQ(at.y, c.pulled ? r2 / 25 * 4 : 4.0) << c.factor;
    }
    Node free_node{};
    Point at{3, 4};
    apply_constraint(free_node, origin, at);  // not NODE_CONSTRAINED
    EXPECT_EQ(at.x, 3.0);
}

TEST_F(Smoothing, ConstrainedModeKeepsLayerNodesNearTheirStart) {
    QuadGrid g(2, 2);
    Node* centre = g.at(1, 1);
    centre->x = 1.5;
    centre->flags |= NODE_CONSTRAINED;
    process_parameter_line("CSmooth 0.01\n");
    ASSERT_TRUE(settings.constrained_smoothing);
    smooth_standard();
    double dx = centre->x - 1.5, dy = centre->y - 1.0;
    EXPECT_LE(dx * dx + dy * dy, 0.01);
    EXPECT_LT(centre->x, 1.5);  // moved towards the centre all the same
}

TEST_F(Smoothing, CSmoothTwiceIsOff) {
    QuadGrid g(2, 2);
    Node* centre = g.at(1, 1);
    centre->x = 1.5;
    centre->flags |= NODE_CONSTRAINED;
    process_parameter_line("CSmooth 0.5\n");
    process_parameter_line("CSmooth 0.01\n");
    EXPECT_FALSE(settings.constrained_smoothing);
    EXPECT_EQ(settings.constraint_factor, 0.01);
    smooth_standard();
    EXPECT_NEAR(centre->x, 1.0, 1e-8);
}

TEST_F(Smoothing, NoSmoothLeavesEveryCoordinate) {
    QuadGrid g(3, 3);
    perturb_interior(g);
    process_parameter_line("NoSmooth\n");
    apply_stage_settings();
    std::vector<Point> before = positions();
    stage_slots.smooth();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(same_position(node_pool.at(i), before[i]));
}

TEST_F(Smoothing, DegenerateElementsLeaveTheNodeWhereItIs) {
    // Around p: elements whose neighbours of p coincide (a zero diagonal)
    // and elements of points so far apart that the system overflows. Both
    // leave no finite step.
    for (SmoothingGoal goal : GOALS) {
        reset_program_state();
        Node* p = grid_node(0.5, 0.5);
        Node* a = grid_node(1, 0, NODE_OPEN);
        Node* c = grid_node(1, 1, NODE_OPEN);
        grid_quad(p, a, c, a);
        Step s = step_of(p, goal, 1e-9);
        EXPECT_EQ(s.dx, 0);
        EXPECT_EQ(s.dy, 0);

        reset_program_state();
        Node* q = grid_node(0, 0);
        grid_quad(q, grid_node(1e300, 0, NODE_OPEN), grid_node(1e300, 1e300, NODE_OPEN),
                  grid_node(0, 1e300, NODE_OPEN));
        smooth_mesh(goal);
        EXPECT_EQ(q->x, 0);
        EXPECT_EQ(q->y, 0);
    }
}

TEST_F(Smoothing, NetSkipsDeletedElementsAndPlacesCornersOutsideThePool) {
    // The centre of a 2 x 2 grid: four elements, one deleted, one with a
    // corner that is a copy of a grid node kept outside the pool.
    QuadGrid g(2, 2);
    Node* centre = g.at(1, 1);
    centre->x = 1.2;
    centre->y = 0.9;
    Element* upper_right = g.elements[3];
    ASSERT_EQ(upper_right->nodes[0], centre);
    Node outside = *upper_right->nodes[1];
    upper_right->nodes[1] = &outside;
    g.elements[0]->flags |= ELEM_DELETED;

    const SmoothingNet net = make_smoothing_net(false);
    const int32_t i = node_pool.index_of(centre);
    const int32_t count = node_pool.count();
    ASSERT_EQ(net.first[i + 1] - net.first[i], 3);
    ASSERT_EQ(static_cast<int32_t>(net.positions.size()), count + 1);
    EXPECT_EQ(net.positions[count].x, outside.x);
    const int32_t last = net.first[i + 1] - 1;  // the last in list order
    EXPECT_EQ(i + net.pairs[last].after, count);
    EXPECT_TRUE(net.movable[i]);
    EXPECT_FALSE(net.movable[node_pool.index_of(g.at(0, 0))]);
    // The copy stands where the node it copies stands: the same step.
    const Step through_copy = smoothing_step(net, i, SmoothingGoal::mean_height, 1e-12);
    upper_right->nodes[1] = g.at(2, 1);
    const Step direct = step_of(centre, SmoothingGoal::mean_height, 1e-12);
    EXPECT_EQ(through_copy.dx, direct.dx);
    EXPECT_EQ(through_copy.dy, direct.dy);
}

TEST_F(Smoothing, NetIsTheSameBuiltOnAnyWorkerCount) {
    // A deleted element leaves room unused in the stripe of the node beside
    // it; the stripes after it move down.
    QuadGrid g(3, 3);
    g.elements[0]->flags |= ELEM_DELETED;
    const SmoothingNet one = make_smoothing_net(false);
    for (int workers : {2, 3, 8}) {
        set_worker_count(workers);
        const SmoothingNet many = make_smoothing_net(true);
        set_worker_count(1);
        EXPECT_EQ(many.first, one.first) << workers;
        EXPECT_EQ(many.movable, one.movable) << workers;
        ASSERT_EQ(many.pairs.size(), one.pairs.size()) << workers;
        for (size_t k = 0; k < one.pairs.size(); ++k) {
            EXPECT_EQ(many.pairs[k].before, one.pairs[k].before) << workers << " " << k;
            EXPECT_EQ(many.pairs[k].after, one.pairs[k].after) << workers << " " << k;
        }
    }
    EXPECT_EQ(one.pairs.size(), 4u * 4u - 1u);  // four interior nodes, one element gone
}
