/*
 * Compares the calls that the drawing functions make on a recording backend with those expected
 * for a unit square. SetUp builds the square from four nodes linked through prev, the last marked
 * deleted, and puts one live and one deleted element on them. The tests then vary flags or
 * settings before drawing.
 */
#include "base/settings.h"
#include "draw/drawing.h"
#include "recording_graphics.h"
#include "store/elems.h"
#include "store/nodes.h"
#include "test_support.h"

namespace {

class Drawing : public KiromTest {
protected:
    void SetUp() override {
        KiromTest::SetUp();
        set_graphics(&g);
        for (int i = 0; i < 4; ++i) {
            corners[i] = new_node();
            // Corners 0 to 3 are (0,0), (1,0), (1,1) and (0,1).
            corners[i]->x = i == 1 || i == 2;
            corners[i]->y = i >= 2;
            corners[i]->flags = NODE_OPEN;
        }
        for (int i = 0; i < 4; ++i) corners[i]->prev = corners[(i + 3) % 4];
        corners[3]->flags = NODE_OPEN | NODE_DELETED;
        element = new_element();
        for (int i = 0; i < 4; ++i) element->nodes[i] = corners[i];
        Element* gone = new_element();
        *gone = *element;
        // Set after the copy, which overwrites the flags.
        gone->flags = ELEM_DELETED;
    }
    RecordingGraphics g;
    Node* corners[4];
    Element* element;
};

}  // namespace

TEST_F(Drawing, ContoursDrawEveryOpenNodeDeletedOrNot) {
    // Corner 2 is no longer open and corner 3 is open but deleted, so the sides ending at 0, 1 and
    // 3 remain.
    corners[2]->flags = 0;
    draw_contours();
    EXPECT_EQ(g.calls[0], "colour 0 0 0");
    EXPECT_EQ(g.count("lines"), 3);
    EXPECT_EQ(g.calls[1], "lines");
    EXPECT_EQ(g.calls[2], "vertex 0 1");  // from prev to the node
    EXPECT_EQ(g.calls[3], "vertex 0 0");
}

TEST_F(Drawing, MeshSkipsDeletedElements) {
    draw_mesh();
    // The deleted element would add a second loop; corner 3 appears although its node is marked
    // deleted.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"colour 0 0 0", "loop", "vertex 0 0", "vertex 1 0",
                                                 "vertex 1 1", "vertex 0 1", "end"}));
}

TEST_F(Drawing, SwitchOffSilencesOnlyTheSwitchedOperations) {
    settings.draw_enabled = false;
    draw_contours();
    draw_submesh();
    draw_segment(*corners[0], *corners[2]);
    // A single colour call is all that the three functions send while the switch is off.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"colour 0 0 0"}));
    g.calls.clear();
    draw_element(*element);
    draw_zoom_box(0, 1, 2, 3);
    EXPECT_EQ(g.count("loop"), 2);
    EXPECT_EQ(g.calls.back(), "flush");
}

TEST_F(Drawing, SegmentAsksForARedisplay) {
    draw_segment(*corners[0], *corners[2]);
    EXPECT_EQ(g.calls, (std::vector<std::string>{"colour 0 0 0", "lines", "vertex 0 0", "vertex 1 1",
                                                 "end", "redisplay"}));
}

TEST_F(Drawing, ZoomBoxCornerOrder) {
    // The arguments are two x values, then two y values; the loop runs clockwise from the upper
    // left corner (1,4).
    draw_zoom_box(1, 2, 3, 4);
    EXPECT_EQ(g.calls, (std::vector<std::string>{"colour 0 0 1", "loop", "vertex 1 4", "vertex 2 4",
                                                 "vertex 2 3", "vertex 1 3", "end", "flush"}));
}
