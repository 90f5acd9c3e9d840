#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "base/view_state.h"
#include "base/viewer_state.h"
#include "draw/graphics.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "test_support.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

namespace {

constexpr int LEFT = 0, PRESS = 0, RELEASE = 1;
// The modifiers are separate bits, so SHIFT | CTRL is 3 and differs from either key alone.
constexpr int SHIFT = 1, CTRL = 2, ALT = 4;
constexpr int HOME = 106;
constexpr int WHEEL_UP = 1, WHEEL_DOWN = -1;

// Records what the viewer asks of the window system.
class RecordingGraphics : public Graphics {
public:
    // Set by a test before it sends the mouse press, as the callbacks receive no modifiers in
    // their arguments.
    int modifiers_now = 0;
    int redisplays = 0;
    std::vector<std::string> drawn;  // one entry per primitive: its colour
    std::vector<std::pair<std::string, int>> menu;
    std::vector<std::tuple<int, std::string, int>> menu_changes;
    bool menu_attached = false;
    std::vector<std::string> status_bars;  // the text of every bar drawn
    int status_bar_width = 0, status_bar_height = 0;
    std::vector<int> viewport;
    int finishes = 0;
    int quits = 0;
    struct Timer {
        int ms;
        void (*callback)(int);
        int value;
    };
    // Kept in order of request and not run, so a test can let an older timer end after a newer one
    // was started.
    std::vector<Timer> timers;

    int modifiers() override { return modifiers_now; }
    void post_redisplay() override { ++redisplays; }
    void set_colour(float r, float g, float b) override {
        // Reduces a colour to a name that tests can list: pure red, full blue component, or black
        // for the rest.
        colour_ = r == 1 && g == 0 && b == 0 ? "red" : b == 1 ? "blue" : "black";
    }
    // Notes the colour in force when a primitive starts, so drawn shows both how many primitives
    // there were and in what order.
    void begin(Primitive) override { drawn.push_back(colour_); }
    void add_menu_entry(const char* label, int value) override { menu.emplace_back(label, value); }
    void attach_menu_to_right_button() override { menu_attached = true; }
    void set_menu_entry(int position, const char* label, int value) override {
        menu_changes.emplace_back(position, label, value);
    }
    void draw_status_bar(int width, int height, const char* text) override {
        status_bar_width = width;
        status_bar_height = height;
        // Stored as a std::string copy, so the text outlives the buffer the caller passed.
        status_bars.push_back(text);
    }
    void set_viewport(int x, int y, int w, int h) override { viewport = {x, y, w, h}; }
    void finish() override { ++finishes; }
    void set_timer(int ms, void (*callback)(int), int value) override {
        timers.push_back({ms, callback, value});
    }
    void quit() override { ++quits; }

private:
    std::string colour_ = "black";
};

class ViewerTest : public KiromTest {
protected:
    RecordingGraphics g;

    // A 200 x 100 pixel window showing 20 x 10 world units about the origin;
    // the geometry box is 4 x 4 at (1, 1).
    void SetUp() override {
        // The base call comes first, so that its reset cannot undo the values set below.
        KiromTest::SetUp();
        set_graphics(&g);
        ViewState& v = view_state;
        // 20 x 10 units on 200 x 100 pixels gives square pixels, so one factor S serves both
        // directions.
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

    // Pixel y counts downwards from the top of the window. The release comes at the place of the
    // last motion, so it adds no movement of its own.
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
    // The press asks for nothing to be moved or zoomed, and the click as a whole costs one redraw.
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
    // The rectangle's middle is pixel 110, 10 to the right of the window's middle, hence 10 * S.
    // Its height of 100 pixels is kept and the width becomes twice that, 200 * S.
    expect_view(10 * S, 0, 200 * S, 100 * S);
    EXPECT_FALSE(viewer_state.zoom_box_active);

    // 200 x 20 pixels of the new view: wider, so its width is kept.
    view_state.view_centre_x = 0;
    // Restores the starting view, because S is valid for a width of 20 only.
    view_state.view_width = 20;
    view_state.view_height = 10;
    drag(0, 0, 40, 200, 60);
    // The width of 200 pixels is kept and the height becomes half of it, 100 * S, although the
    // rectangle was only 20 pixels high.
    expect_view(0, 0, 200 * S, 100 * S);
}

TEST_F(ViewerTest, ZoomRectangleIsClippedToTheWindow) {
    g.modifiers_now = 0;
    viewer_mouse(LEFT, PRESS, 50, 50);
    viewer_motion(300, -40);
    const ViewerState& s = viewer_state;
    EXPECT_TRUE(s.zoom_box_active);
    // Pixel 50 lies 50 to the left of the window's middle at 100, which gives -50 * S.
    EXPECT_DOUBLE_EQ(s.zoom_xmin, -50 * S);
    EXPECT_DOUBLE_EQ(s.zoom_xmax, 100 * S);  // the right edge, not pixel 300
    EXPECT_DOUBLE_EQ(s.zoom_ymin, 0);
    EXPECT_DOUBLE_EQ(s.zoom_ymax, 50 * S);  // the top edge, not 140 pixels up
    // Crosses to the other side of the press point on both axes. Minimum and maximum must swap
    // roles, and pixels -30 and 170 are held at 0 and 100.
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
    // Returns to the press point, so the rectangle was active but ends with no width or height.
    // Zooming to it would mean a view of size zero.
    viewer_motion(50, 50);
    viewer_mouse(LEFT, RELEASE, 50, 50);
    EXPECT_FALSE(viewer_state.zoom_box_active);
    expect_view(0, 0, 20, 10);
}

TEST_F(ViewerTest, ShiftDragZoomsByTheHorizontalMovement) {
    drag(SHIFT, 100, 50, 300, 10);  // one window width right: twice the scale
    // The factor is 1 + 200 / 200 + 0.00001 = 2.00001. The upward movement of 40 pixels has no
    // influence.
    expect_view(0, 0, 20 / 2.00001, 10 / 2.00001);

    view_state.view_width = 20;
    view_state.view_height = 10;
    // Here 1 - 200 / 200 leaves 0, and the small constant is what keeps the view size from being
    // divided by zero.
    drag(SHIFT, 200, 50, 0, 50);  // minus the window width: f = 0.00001
    expect_view(0, 0, 20 / 0.00001, 10 / 0.00001);
}

TEST_F(ViewerTest, CtrlDragPansSoThatThePictureFollowsThePointer) {
    g.modifiers_now = CTRL;
    viewer_mouse(LEFT, PRESS, 100, 50);
    viewer_motion(120, 40);
    viewer_motion(130, 40);
    viewer_mouse(LEFT, RELEASE, 130, 40);
    // The pointer went 30 pixels right and 10 up, so the centre moves by as much the other way.
    // The two motions must add up as 20 and then 10; measuring both from the press point would
    // give 50.
    expect_view(-30 * S, -10 * S, 20, 10);
}

TEST_F(ViewerTest, AltOrTwoModifiersOnlyRedraw) {
    for (int m : {ALT, SHIFT | CTRL, CTRL | ALT}) {
        g.redisplays = 0;
        drag(m, 100, 50, 150, 80);
        // A click without motion costs one redraw, so the motion accounts for the second.
        EXPECT_EQ(g.redisplays, 2) << m;
        expect_view(0, 0, 20, 10);
    }
}

TEST_F(ViewerTest, HomeRestoresTheWholeGeometryFittedToTheWindow) {
    // Pans, scales and zooms in turn, so the view is far from its start when HOME has to restore
    // it.
    drag(CTRL, 100, 50, 160, 20);
    drag(SHIFT, 100, 50, 130, 50);
    drag(0, 10, 10, 40, 90);
    viewer_special_key(112, 0, 0);  // Shift reaches the special-key callback too
    // A special key other than HOME must leave the view as the drags made it; 8 is the width that
    // a fit would give.
    EXPECT_NE(view_state.view_width, 8);
    viewer_special_key(HOME, 0, 0);
    // The 4 x 4 box at (1, 1) in a 2:1 window: 8 x 4 about (3, 3).
    expect_view(3, 3, 8, 4);

    // The picture is now 100 x 200, so the same 4 x 4 box needs 4 x 8 units. The menu entry fits
    // it as HOME does, to the current proportions.
    viewer_reshape(100, 200 + STATUS_BAR_HEIGHT);
    viewer_menu(1);
    expect_view(3, 3, 4, 8);
}

TEST_F(ViewerTest, ReshapeKeepsTheWorldSizeOfAPixel) {
    viewer_reshape(400, 50 + STATUS_BAR_HEIGHT);
    // At 0.1 units per pixel, 400 x 50 pixels show 40 x 5 units: a larger window shows more of the
    // world, not a larger picture.
    expect_view(0, 0, 40, 5);
    EXPECT_EQ(view_state.window_width, 400);
    EXPECT_EQ(view_state.window_height, 50);
}

TEST_F(ViewerTest, DisplayShowsOnlyTheGeometryBoxWhileDragging) {
    Node* n[4];
    for (Node*& p : n) p = new_node();
    Element* e = new_element();
    for (int i = 0; i < 4; ++i) e->nodes[i] = n[i];
    // Together with the open flag this link gives the contour picture an edge to draw.
    n[1]->prev = n[0];
    n[1]->flags |= NODE_OPEN;

    viewer_display();
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"black"}));  // the mesh only
    // Contours start switched off, which is why the first display drew the mesh alone.
    viewer_menu(3);
    g.drawn.clear();
    viewer_display();
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"black", "black"}));  // contour, mesh

    g.modifiers_now = 0;
    viewer_mouse(LEFT, PRESS, 10, 10);
    viewer_motion(40, 40);
    // The list grows with every primitive, so it is emptied before each display that is checked.
    g.drawn.clear();
    viewer_display();
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"blue", "blue"}));  // box, zoom rectangle

    viewer_menu(0);  // Bounding Box off: the full picture while dragging
    g.drawn.clear();
    viewer_display();
    // Contour and mesh return in place of the box, and the zoom rectangle comes last so that it
    // lies on top.
    EXPECT_EQ(g.drawn, (std::vector<std::string>{"black", "black", "blue"}));
}

TEST_F(ViewerTest, MenuEntriesInOrderOnTheRightButtonWithTheSwitchesStates) {
    build_viewer_menu();
    using Entry = std::pair<std::string, int>;
    EXPECT_EQ(g.menu, (std::vector<Entry>{{"Output .ps file", 5}, {"Bounding Box", 0},
                                          {"Fit Geometry (HOME)", 1}, {"Submesh  [off]", 2},
                                          {"Contour  [off]", 3}, {"Mesh  [on]", 4}, {"Codes  [off]", 6}}));
    EXPECT_TRUE(g.menu_attached);

    const ViewerState& s = viewer_state;
    EXPECT_FALSE(s.show_submesh);
    EXPECT_FALSE(s.show_contours);
    EXPECT_TRUE(s.show_mesh);
    viewer_menu(2);
    viewer_menu(4);
    viewer_menu(0);
    viewer_menu(3);
    viewer_menu(3);
    viewer_menu(6);
    EXPECT_TRUE(s.show_codes);
    EXPECT_TRUE(s.show_submesh);
    EXPECT_FALSE(s.show_mesh);
    EXPECT_FALSE(s.box_while_dragging);
    EXPECT_FALSE(s.show_contours);
    EXPECT_EQ(g.redisplays, 5);  // Bounding Box does not redraw
    using Change = std::tuple<int, std::string, int>;
    EXPECT_EQ(g.menu_changes, (std::vector<Change>{{4, "Submesh  [on]", 2},
                                                   {6, "Mesh  [off]", 4},
                                                   {5, "Contour  [on]", 3},
                                                   {5, "Contour  [off]", 3},
                                                   {7, "Codes  [on]", 6}}));
    viewer_menu(9);
    EXPECT_EQ(g.redisplays, 5);
    EXPECT_EQ(g.menu_changes.size(), 5u);
}

TEST_F(ViewerTest, QAndEscapeEndTheProgramOtherKeysDoNot) {
    // Capital Q is among the keys that do nothing, so the test for the quit key is case-sensitive.
    for (unsigned char key : {'a', 'Q', ' ', '\r'}) viewer_key(key, 10, 10);
    EXPECT_EQ(g.quits, 0);
    viewer_key('q', 10, 10);
    EXPECT_EQ(g.quits, 1);
    // 27 is the character code of Escape.
    viewer_key(27, 10, 10);
    EXPECT_EQ(g.quits, 2);
    EXPECT_EQ(g.redisplays, 0);
}

TEST_F(ViewerTest, WheelZoomsByAFixedFactorAboutThePointerAndHomeRestores) {
    // Pointer at pixel (150, 25): world (50 S, 25 S) in the test window.
    Point under = window_to_world(150, 100 - 25);
    EXPECT_DOUBLE_EQ(under.x, 50 * S);
    EXPECT_DOUBLE_EQ(under.y, 25 * S);
    viewer_wheel(WHEEL_UP, 150, 25);
    EXPECT_DOUBLE_EQ(view_state.view_width, 20 / 1.25);
    EXPECT_DOUBLE_EQ(view_state.view_height, 10 / 1.25);
    Point after = window_to_world(150, 100 - 25);
    // Zooming about the pointer means that the world point under it stays put, which needs the
    // centre to move along with the size.
    EXPECT_NEAR(after.x, under.x, 1e-12);
    EXPECT_NEAR(after.y, under.y, 1e-12);
    EXPECT_EQ(g.redisplays, 1);

    viewer_wheel(WHEEL_DOWN, 20, 90);
    viewer_wheel(WHEEL_DOWN, 20, 90);
    // One step in and two out leave one step out, a width of 25.
    EXPECT_DOUBLE_EQ(view_state.view_width, 20 * 1.25);
    after = window_to_world(20, 100 - 90);
    Point before = {(20 - 100) * S, (10 - 50) * S};  // where (20, 90) was after the first step
    // The two outward steps hold the point under (20, 90), so it is still where the inward step
    // put it. That step drew -80 S towards the pointer at 50 S: 50 S - 130 S / 1.25 = -54 S.
    EXPECT_NEAR(after.x, 50 * S + (before.x - 50 * S) / 1.25, 1e-12);

    viewer_special_key(HOME, 0, 0);
    expect_view(3, 3, 8, 4);
}

TEST_F(ViewerTest, PictureLiesAboveTheStatusBarWhichTheDisplayDrawsLast) {
    viewer_display();
    // The viewport starts above the bar, so the lowest row of the picture does not fall behind it.
    EXPECT_EQ(g.viewport, (std::vector<int>{0, STATUS_BAR_HEIGHT, 200, 100}));
    ASSERT_EQ(g.status_bars.size(), 1u);
    EXPECT_EQ(g.status_bar_width, 200);
    EXPECT_EQ(g.status_bar_height, STATUS_BAR_HEIGHT);
    EXPECT_EQ(g.finishes, 1);

    // A window of 300 x (50 + bar) shows a picture of 300 x 50.
    viewer_reshape(300, 50 + STATUS_BAR_HEIGHT);
    EXPECT_EQ(view_state.window_width, 300);
    EXPECT_EQ(view_state.window_height, 50);
    // 300 x 50 pixels at 0.1 units each. The height of the bar is taken off first, otherwise the
    // view would be too tall.
    expect_view(0, 0, 30, 5);
    // Subtracting the bar would leave -5 rows. The height is held at 1, so that later divisions by
    // it and the proportions stay defined.
    viewer_reshape(300, STATUS_BAR_HEIGHT - 5);  // no room left for the picture: one row
    EXPECT_EQ(view_state.window_height, 1);
}

TEST_F(ViewerTest, PointerMotionRedrawsOnlyTheStatusBar) {
    viewer_state.mesh = {4, 1, 0, 0, true, false};
    viewer_passive_motion(100, 50);
    viewer_passive_motion(150, 25);
    // Moving the pointer must not draw the mesh again; the bar alone is drawn at once, without a
    // redisplay request.
    EXPECT_EQ(g.redisplays, 0);
    EXPECT_TRUE(g.drawn.empty());
    ASSERT_EQ(g.status_bars.size(), 2u);
    EXPECT_EQ(g.status_bars[0], "nodes: 4   elements: 1   worst distortion: 0   x: 0.0  y: 0.0");
    // 50 * S is about 5.10 and 25 * S about 2.55, shown with one decimal.
    EXPECT_EQ(g.status_bars[1], "nodes: 4   elements: 1   worst distortion: 0   x: 5.1  y: 2.6");
    // The picture covers rows 0 to 99, so row 100 is the first one of the bar.
    viewer_passive_motion(150, 100);  // over the bar: no coordinates
    EXPECT_EQ(g.status_bars[2], "nodes: 4   elements: 1   worst distortion: 0");
}

TEST_F(ViewerTest, StatusLineTellsTheMeshAndWhatThePictureLacks) {
    struct Case {
        MeshSummary mesh;
        bool submesh, contour, mesh_on;
        const char* text;
    };
    // An invalid count takes the place of the distortion, and a mesh without elements has neither.
    // The notice that nothing is shown depends on what the switched-on pictures contain: in the
    // last case Contour is on and has something to draw, so an empty mesh brings no notice.
    const Case cases[] = {
        {{212, 186, 0, 0.77524, true, true}, false, false, true,
         "nodes: 212   elements: 186   worst distortion: 0.7752"},
        {{212, 186, 3, 0.5, true, true}, false, false, true, "nodes: 212   elements: 186   invalid: 3"},
        {{212, 186, 0, 0.1, true, true}, false, false, false,
         "nodes: 212   elements: 186   worst distortion: 0.1   "
         "nothing shown: Submesh, Contour and Mesh are off"},
        {{212, 186, 0, 0.1, true, true}, true, false, false,
         "nodes: 212   elements: 186   worst distortion: 0.1"},
        // Drawing switched off: the boundary and the submesh draw nothing.
        {{212, 186, 0, 0.1, false, false}, true, true, false,
         "nodes: 212   elements: 186   worst distortion: 0.1   "
         "nothing shown: the pictures switched on are empty"},
        {{0, 0, 0, 0, true, false}, false, false, true,
         "nodes: 0   elements: 0   nothing shown: the pictures switched on are empty"},
        {{0, 0, 0, 0, true, false}, false, true, true, "nodes: 0   elements: 0"},
    };
    for (const Case& c : cases) {
        // The summary and the three switches are set anew for each case, so nothing carries over
        // from the one before.
        viewer_state.mesh = c.mesh;
        viewer_state.show_submesh = c.submesh;
        viewer_state.show_contours = c.contour;
        viewer_state.show_mesh = c.mesh_on;
        EXPECT_EQ(status_line_text(), c.text);
    }
}

TEST_F(ViewerTest, PointerCoordinatesHaveTheDigitsOfAPixel) {
    viewer_state.mesh = {4, 1, 0, 0, true, false};
    viewer_state.pointer_in_picture = true;
    // The middle of the window, where the coordinates shown are those of the view centre.
    viewer_state.pointer_x = 100;
    viewer_state.pointer_y = 50;
    // A pixel is about 0.1 * scale wide, which decides the decimals: seven for 1e-6, one for 1,
    // none for 1e6. Digits before the point are written in full even when a pixel is coarser than
    // they are.
    const std::pair<double, const char*> cases[] = {{1e-6, "x: -0.0012346  y: 0.0000000"},
                                                    {1.0, "x: -1234.6  y: 0.0"},
                                                    {1e6, "x: -1234567800  y: -123"}};
    for (const auto& [scale, coordinates] : cases) {
        view_state.view_width = 20 * scale;
        view_state.view_height = 10 * scale;
        view_state.view_centre_x = -1234.5678 * scale;
        view_state.view_centre_y = -0.000123 * scale;  // rounds to zero, shown without a sign
        std::string text = status_line_text();
        // Cuts off the counts in front, which other tests cover.
        EXPECT_EQ(text.substr(text.find("x: ")), coordinates) << scale;
    }
}

TEST_F(ViewerTest, HardcopyIsNamedInTheStatusBarUntilItsTimerEnds) {
    ScratchDir dir;
    settings.plot_base_name = dir.path("plate");
    viewer_state.mesh = {4, 1, 0, 0, true, false};
    std::string counts = "nodes: 4   elements: 1   worst distortion: 0   ";
    viewer_menu(5);
    // The notice is drawn straight into the bar; the picture has not changed and is not requested
    // again.
    EXPECT_EQ(g.redisplays, 0);
    ASSERT_EQ(g.timers.size(), 1u);
    EXPECT_EQ(g.timers[0].ms, NOTICE_MILLISECONDS);
    EXPECT_EQ(g.status_bars.back(), counts + "wrote " + dir.path("plate_1.ps"));
    EXPECT_TRUE(std::ifstream(dir.path("plate_1.ps")).good());

    // The folder does not exist, so the file cannot be opened. The number still moves on, and the
    // notice names plate_2.
    settings.plot_base_name = dir.path("missing/plate");
    // Keeps what the failed write prints out of the test's own output.
    testing::internal::CaptureStdout();
    viewer_menu(5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status_line_text(), counts + "could not write " + dir.path("missing/plate_2.ps"));
    ASSERT_EQ(g.timers.size(), 2u);
    // The value passed back tells which notice a timer was set for. Without it, the first timer
    // would wipe out the second notice before its time.
    g.timers[0].callback(g.timers[0].value);  // the first notice's timer: the second stays
    EXPECT_EQ(status_line_text(), counts + "could not write " + dir.path("missing/plate_2.ps"));
    g.timers[1].callback(g.timers[1].value);
    EXPECT_EQ(g.status_bars.back(), "nodes: 4   elements: 1   worst distortion: 0");
}

}  // namespace
