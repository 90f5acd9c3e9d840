#include <string>
#include <utility>
#include <vector>

#include "run/view_state.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "test_support.h"
#include "viewer/graphics.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int LEFT = 0, PRESS = 0, RELEASE = 1;
constexpr int SHIFT = 1, CTRL = 2, ALT = 4;
constexpr int HOME = 106;

// Records what the viewer asks of the window system.
class RecordingGraphics : public Graphics {
public:
    int modifiers_now = 0;
    int redisplays = 0;
    std::vector<std::string> drawn;  // one entry per primitive: its colour
    std::vector<std::pair<std::string, int>> menu;
    bool menu_attached = false;

    int modifiers() override { return modifiers_now; }
    void post_redisplay() override { ++redisplays; }
    void set_colour(float r, float g, float b) override {
        colour_ = r == 1 && g == 0 && b == 0 ? "red" : b == 1 ? "blue" : "black";
    }
    void begin(Primitive) override { drawn.push_back(colour_); }
    void add_menu_entry(const char* label, int value) override { menu.emplace_back(label, value); }
    void attach_menu_to_right_button() override { menu_attached = true; }

private:
    std::string colour_ = "black";
};

class ViewerTest : public KiromTest {
protected:
    RecordingGraphics g;

    // A 200 x 100 pixel window showing 20 x 10 world units about the origin;
    // the geometry box is 4 x 4 at (1, 1).
    void SetUp() override {
        KiromTest::SetUp();
        set_graphics(&g);
        ViewState& v = view_state;
        v.window_width = 200;
        v.window_height = 100;
        v.view_width = 20;
        v.view_height = 10;
        v.pixel_aspect = 1;
        v.geometry_xmin = 1;
        v.geometry_ymin = 1;
        v.geometry_width = 4;
        v.geometry_height = 4;
    }

    void drag(int modifiers, int x0, int y0, int x1, int y1) {
        g.modifiers_now = modifiers;
        viewer_mouse(LEFT, PRESS, x0, y0);
        viewer_motion(x1, y1);
        viewer_mouse(LEFT, RELEASE, x1, y1);
    }

    void expect_view(double cx, double cy, double w, double h) {
        EXPECT_DOUBLE_EQ(view_state.view_centre_x, cx);
        EXPECT_DOUBLE_EQ(view_state.view_centre_y, cy);
        EXPECT_DOUBLE_EQ(view_state.view_width, w);
        EXPECT_DOUBLE_EQ(view_state.view_height, h);
    }
};

// World units per pixel of the test window: 20 / (200 * 0.98) both ways.
const double S = 20 / (200 * 0.98);

TEST_F(ViewerTest, ClickWithoutMotionOnlyRedraws) {
    viewer_mouse(LEFT, PRESS, 50, 50);
    EXPECT_TRUE(viewer_state.button_down);
    viewer_mouse(LEFT, RELEASE, 50, 50);
    EXPECT_FALSE(viewer_state.button_down);
    EXPECT_FALSE(viewer_state.zoom_box_active);
    EXPECT_EQ(g.redisplays, 1);
    expect_view(0, 0, 20, 10);
}

TEST_F(ViewerTest, OtherButtonsAndMotionWithoutButtonAreIgnored) {
    viewer_mouse(2, PRESS, 10, 10);
    viewer_motion(50, 50);
    viewer_mouse(2, RELEASE, 50, 50);
    EXPECT_EQ(g.redisplays, 0);
    expect_view(0, 0, 20, 10);
}

TEST_F(ViewerTest, ZoomRectangleKeepsItsLongerSideAgainstTheWindowProportions) {
    // 20 x 100 pixels: taller than the 2:1 window, so its height is kept.
    drag(0, 100, 0, 120, 100);
    expect_view(10 * S, 0, 200 * S, 100 * S);
    EXPECT_FALSE(viewer_state.zoom_box_active);

    // 200 x 20 pixels of the new view: wider, so its width is kept.
    view_state.view_centre_x = 0;
    view_state.view_width = 20;
    view_state.view_height = 10;
    drag(0, 0, 40, 200, 60);
    expect_view(0, 0, 200 * S, 100 * S);
}

TEST_F(ViewerTest, ZoomRectangleIsClippedToTheWindow) {
    g.modifiers_now = 0;
    viewer_mouse(LEFT, PRESS, 50, 50);
    viewer_motion(300, -40);
    const ViewerState& s = viewer_state;
    EXPECT_TRUE(s.zoom_box_active);
    EXPECT_DOUBLE_EQ(s.zoom_xmin, -50 * S);
    EXPECT_DOUBLE_EQ(s.zoom_xmax, 100 * S);  // the right edge, not pixel 300
    EXPECT_DOUBLE_EQ(s.zoom_ymin, 0);
    EXPECT_DOUBLE_EQ(s.zoom_ymax, 50 * S);  // the top edge, not 140 pixels up
    viewer_motion(-30, 170);
    EXPECT_DOUBLE_EQ(s.zoom_xmin, -100 * S);
    EXPECT_DOUBLE_EQ(s.zoom_xmax, -50 * S);  // the press point stays the anchor
    EXPECT_DOUBLE_EQ(s.zoom_ymin, -50 * S);
    EXPECT_DOUBLE_EQ(s.zoom_ymax, 0);
}

TEST_F(ViewerTest, ZoomRectangleWithoutExtentLeavesTheView) {
    g.modifiers_now = 0;
    viewer_mouse(LEFT, PRESS, 50, 50);
    viewer_motion(60, 60);
    viewer_motion(50, 50);
    viewer_mouse(LEFT, RELEASE, 50, 50);
    EXPECT_FALSE(viewer_state.zoom_box_active);
    expect_view(0, 0, 20, 10);
}

TEST_F(ViewerTest, ShiftDragZoomsByTheHorizontalMovement) {
    drag(SHIFT, 100, 50, 300, 10);  // one window width right: twice the scale
    expect_view(0, 0, 20 / 2.00001, 10 / 2.00001);

    view_state.view_width = 20;
    view_state.view_height = 10;
    drag(SHIFT, 200, 50, 0, 50);  // minus the window width: f = 0.00001
    expect_view(0, 0, 20 / 0.00001, 10 / 0.00001);
}

TEST_F(ViewerTest, CtrlDragPansSoThatThePictureFollowsThePointer) {
    g.modifiers_now = CTRL;
    viewer_mouse(LEFT, PRESS, 100, 50);
    viewer_motion(120, 40);
    viewer_motion(130, 40);
    viewer_mouse(LEFT, RELEASE, 130, 40);
    expect_view(-30 * S, -10 * S, 20, 10);
}

TEST_F(ViewerTest, AltOrTwoModifiersOnlyRedraw) {
    for (int m : {ALT, SHIFT | CTRL, CTRL | ALT}) {
        g.redisplays = 0;
        drag(m, 100, 50, 150, 80);
        EXPECT_EQ(g.redisplays, 2) << m;
        expect_view(0, 0, 20, 10);
    }
}

TEST_F(ViewerTest, HomeRestoresTheWholeGeometryFittedToTheWindow) {
    drag(CTRL, 100, 50, 160, 20);
    drag(SHIFT, 100, 50, 130, 50);
    drag(0, 10, 10, 40, 90);
    viewer_special_key(112, 0, 0);  // Shift reaches the special-key callback too
    EXPECT_NE(view_state.view_width, 8);
    viewer_special_key(HOME, 0, 0);
    // The 4 x 4 box at (1, 1) in a 2:1 window: 8 x 4 about (3, 3).
    expect_view(3, 3, 8, 4);

    viewer_reshape(100, 200);
    viewer_menu(1);
    expect_view(3, 3, 4, 8);
}

TEST_F(ViewerTest, ReshapeKeepsTheWorldSizeOfAPixel) {
    viewer_reshape(400, 50);
    expect_view(0, 0, 40, 5);
    EXPECT_EQ(view_state.window_width, 400);
    EXPECT_EQ(view_state.window_height, 50);
}

TEST_F(ViewerTest, DisplayShowsOnlyTheGeometryBoxWhileDragging) {
    Node* n[4];
    for (Node*& p : n) p = new_node();
    Element* e = new_element();
    for (int i = 0; i < 4; ++i) e->nodes[i] = n[i];
    n[1]->prev = n[0];
    n[1]->flags |= NODE_OPEN;

    viewer_display();
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"black"}));  // the mesh only
    viewer_menu(3);
    g.drawn.clear();
    viewer_display();
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"black", "black"}));  // contour, mesh

    g.modifiers_now = 0;
    viewer_mouse(LEFT, PRESS, 10, 10);
    viewer_motion(40, 40);
    g.drawn.clear();
    viewer_display();
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"blue", "blue"}));  // box, zoom rectangle

    viewer_menu(0);  // Bounding Box off: the full picture while dragging
    g.drawn.clear();
    viewer_display();
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"black", "black", "blue"}));
}

TEST_F(ViewerTest, MenuEntriesInOrderOnTheRightButton) {
    build_viewer_menu();
    using Entry = std::pair<std::string, int>;
    EXPECT_EQ(g.menu, (std::vector<Entry>{{"Output .ps file", 5}, {"Bounding Box", 0},
                                          {"Fit Geometry (HOME)", 1}, {"Submesh", 2},
                                          {"Contour", 3}, {"Mesh", 4}}));
    EXPECT_TRUE(g.menu_attached);

    const ViewerState& s = viewer_state;
    EXPECT_FALSE(s.show_submesh);
    EXPECT_FALSE(s.show_contours);
    EXPECT_TRUE(s.show_mesh);
    viewer_menu(2);
    viewer_menu(4);
    viewer_menu(0);
    EXPECT_TRUE(s.show_submesh);
    EXPECT_FALSE(s.show_mesh);
    EXPECT_FALSE(s.box_while_dragging);
    EXPECT_EQ(g.redisplays, 2);  // Bounding Box does not redraw
    viewer_menu(9);
    EXPECT_EQ(g.redisplays, 2);
}

}  // namespace
