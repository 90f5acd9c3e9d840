/*
 * Checks how fit_window turns the bounding box of the nodes into a window size in pixels and a
 * view centre and extent. Each test puts its nodes in the pool first, then fits and reads the
 * result from the shared view_state. The longer side of the box gets 720 pixels and the other
 * follows in proportion.
 */
#include "base/settings.h"
#include "base/view_state.h"
#include "recording_graphics.h"
#include "run/driver.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {
void node_at(double x, double y, uint32_t flags = 0) {
    Node* n = new_node();
    n->x = x;
    n->y = y;
    n->flags = flags;
}
}  // namespace

using WindowFit = KiromTest;

TEST_F(WindowFit, WiderGeometryGetsA720PixelWideWindow) {
    RecordingGraphics g;
    set_graphics(&g);
    node_at(0, 0);
    node_at(4, 1);
    node_at(100, 100, NODE_DELETED);  // deleted nodes do not widen the box
    fit_window();
    EXPECT_EQ(view_state.window_width, 720);
    // The box is 4 by 1, so the height is 720 * 1 / 4 = 180. Counting the deleted node would make
    // it square.
    EXPECT_EQ(view_state.window_height, 180);
    EXPECT_EQ(view_state.view_centre_x, 2);
    EXPECT_EQ(view_state.view_centre_y, 0.5);
    EXPECT_EQ(view_state.view_width, 4);
    EXPECT_EQ(view_state.geometry_height, 1);
    EXPECT_EQ(view_state.window_x, 10);
    EXPECT_EQ(view_state.pixel_aspect, 1);
}

TEST_F(WindowFit, SquareOrTallerGeometryGetsA720PixelHighWindow) {
    node_at(0, 0);
    node_at(1, 3);
    fit_window();
    EXPECT_EQ(view_state.window_height, 720);
    EXPECT_EQ(view_state.window_width, 240);
}

TEST_F(WindowFit, PixelAspectIsTheIntegerQuotient) {
    RecordingGraphics g;
    g.screen = {1000, 500, 100, 100};  // tall pixels: (100*1000)/(100*500) = 2
    set_graphics(&g);
    node_at(0, 0);
    node_at(1, 1);
    fit_window();
    EXPECT_EQ(view_state.pixel_aspect, 2);
    // With no physical screen size the quotient would be 0 / 0, so the aspect falls back to 1.
    g.screen = {1000, 500, 0, 0};
    fit_window();
    EXPECT_EQ(view_state.pixel_aspect, 1);
}

TEST_F(WindowFit, DegenerateGeometriesGetASquareWindowWithoutDividingByZero) {
    node_at(2, 5);
    fit_window();  // a single point
    EXPECT_EQ(view_state.window_width, 720);
    EXPECT_EQ(view_state.window_height, 720);
    EXPECT_EQ(view_state.view_width, 1);
    EXPECT_EQ(view_state.view_centre_x, 2);
    // The box is now 4 wide and 0 high; the view height takes over the width.
    node_at(6, 5);
    fit_window();  // all on one horizontal line
    EXPECT_EQ(view_state.window_width, 720);
    EXPECT_EQ(view_state.window_height, 720);
    EXPECT_EQ(view_state.view_height, 4);
    EXPECT_EQ(view_state.view_centre_y, 5);
}

TEST_F(WindowFit, NothingWhenDrawingIsOff) {
    settings.draw_enabled = false;
    node_at(0, 0);
    node_at(1, 1);
    fit_window();
    EXPECT_EQ(view_state.window_width, 0);
    // This call fits the window whatever the drawing setting says.
    fit_window_to_geometry();
    EXPECT_EQ(view_state.window_width, 720);
}

TEST_F(WindowFit, GeometryOfInfiniteExtentGetsAOnePixelSide) {
    // Both extents overflow to infinity: their ratio is not a number.
    node_at(-1e308, -1e308);
    // Each coordinate is finite, but the difference 2e308 exceeds the largest double, about
    // 1.8e308.
    node_at(1e308, 1e308);
    fit_window();
    EXPECT_EQ(view_state.window_height, 720);
    EXPECT_EQ(view_state.window_width, 1);
}
