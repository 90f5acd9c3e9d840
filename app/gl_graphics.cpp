#include "gl_graphics.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "window_destroyed.h"

namespace {

constexpr int TEXT_LEFT = 4;      // pixels from the bar's left edge to the text
constexpr int TEXT_BASELINE = 5;  // pixels from the bar's bottom edge to the text's baseline
constexpr int KEY_MARGIN = 8;     // pixels from the picture's top and right edges to the key
constexpr int KEY_ROW = 16;       // pixels from one key entry to the next
constexpr int KEY_LINE = 16;      // length of an entry's line
constexpr int KEY_GAP = 6;        // pixels between the line and the text

ViewerCallbacks viewer;

// A window another client destroyed is only reported as hidden; the program
// then ends as if the window had been closed.
void window_status(int state) {
    if (state == GLUT_HIDDEN && current_window_destroyed()) glutLeaveMainLoop();
}

// GLUT also passes a wheel number, which the viewer's callback does not take, so this adapter
// drops it.
void mouse_wheel(int, int direction, int x, int y) { viewer.wheel(direction, x, y); }

}  // namespace

void GlGraphics::set_colour(float r, float g, float b) { glColor3f(r, g, b); }

void GlGraphics::set_line_width(float pixels) { glLineWidth(pixels); }

void GlGraphics::begin(Primitive p) { glBegin(p == Primitive::Lines ? GL_LINES : GL_LINE_LOOP); }

void GlGraphics::vertex(float x, float y) { glVertex2f(x, y); }

void GlGraphics::end() { glEnd(); }

void GlGraphics::flush() { glFlush(); }

void GlGraphics::finish() { glFinish(); }

void GlGraphics::clear() { glClear(GL_COLOR_BUFFER_BIT); }

void GlGraphics::set_clear_colour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

void GlGraphics::post_redisplay() { glutPostRedisplay(); }

void GlGraphics::set_viewport(int x, int y, int w, int h) { glViewport(x, y, w, h); }

// GL applies the matrix given last to a vertex first: shift, then ortho, then scale about the
// viewport's centre. With left 0, right 10, shift_x 2 and scale_x 2, x = 5.5 becomes 7.5, then
// 0.5, then 1, the right edge if the projection matrix is the identity.
void GlGraphics::set_view(const ViewTransform& view) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(view.scale_x, view.scale_y, 1);
    gluOrtho2D(view.left, view.right, view.bottom, view.top);
    glTranslated(view.shift_x, view.shift_y, 0);
}

void GlGraphics::draw_status_bar(int width, int height, const char* text) {
    // Saves viewport, colour and raster position. The matrix is not part of these attributes and
    // needs its own push; without both pops later drawing would keep the bar's pixel coordinates.
    glPushAttrib(GL_VIEWPORT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    gluOrtho2D(0, width, 0, height);
    glColor3f(0.92f, 0.92f, 0.92f);
    glRecti(0, 0, width, height);
    glColor3f(0.6f, 0.6f, 0.6f);
    glBegin(GL_LINES);
    // Half a pixel below the top edge is the centre of the top pixel row: y = 19.5 for height 20.
    glVertex2f(0, height - 0.5f);
    glVertex2f(static_cast<float>(width), height - 0.5f);
    glEnd();
    glColor3f(0, 0, 0);
    glRasterPos2i(TEXT_LEFT, TEXT_BASELINE);
    glutBitmapString(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(text));
    glPopMatrix();
    glPopAttrib();
}

void GlGraphics::draw_key_entry(int row, float red, float green, float blue, const char* text) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    const auto* label = reinterpret_cast<const unsigned char*>(text);
    const int left = width - KEY_MARGIN - glutBitmapLength(GLUT_BITMAP_HELVETICA_12, label) - KEY_GAP - KEY_LINE;
    const int baseline = height - KEY_MARGIN - KEY_ROW * (row + 1) + 4;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glColor3f(red, green, blue);
    glLineWidth(3);
    glBegin(GL_LINES);
    glVertex2i(left, baseline + 4);
    glVertex2i(left + KEY_LINE, baseline + 4);
    glEnd();
    glColor3f(0, 0, 0);
    glRasterPos2i(left + KEY_LINE + KEY_GAP, baseline);
    glutBitmapString(GLUT_BITMAP_HELVETICA_12, label);
    glPopMatrix();
    glPopAttrib();
}

void GlGraphics::init_display_mode(unsigned mode) { glutInitDisplayMode(mode); }

ScreenSize GlGraphics::screen_size() {
    return {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), glutGet(GLUT_SCREEN_WIDTH_MM),
            glutGet(GLUT_SCREEN_HEIGHT_MM)};
}

void GlGraphics::create_window(int x, int y, int w, int h, const char* title) {
    // Closing the window ends the event loop (after the callback in progress,
    // a hardcopy say, has finished) and the program returns status 0.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitWindowPosition(x, y);
    glutInitWindowSize(w, h);
    glutCreateWindow(title);
    glutWindowStatusFunc(window_status);
}

void GlGraphics::set_display_callback(void (*display)()) { glutDisplayFunc(display); }

void GlGraphics::set_viewer_callbacks(const ViewerCallbacks& c) {
    viewer = c;
    glutMouseFunc(c.mouse);
    glutMotionFunc(c.motion);
    glutPassiveMotionFunc(c.passive_motion);
    glutMouseWheelFunc(mouse_wheel);
    glutReshapeFunc(c.reshape);
    glutSpecialFunc(c.special_key);
    glutKeyboardFunc(c.key);
    // Replaces the display function that set_display_callback registered for this window.
    glutDisplayFunc(c.display);
}

int GlGraphics::modifiers() { return glutGetModifiers(); }

void GlGraphics::create_menu(void (*callback)(int)) { menu_ = glutCreateMenu(callback); }

void GlGraphics::add_menu_entry(const char* label, int value) { glutAddMenuEntry(label, value); }

void GlGraphics::attach_menu_to_right_button() { glutAttachMenu(GLUT_RIGHT_BUTTON); }

void GlGraphics::set_menu_entry(int position, const char* label, int value) {
    // GLUT changes entries of the current menu, which may be another one by now; positions count
    // from 1.
    glutSetMenu(menu_);
    glutChangeToMenuEntry(position, label, value);
}

void GlGraphics::set_timer(int ms, void (*callback)(int), int value) {
    // GLUT fires a timer once, so a repeating one must be set again from its callback.
    glutTimerFunc(static_cast<unsigned>(ms), callback, value);
}

void GlGraphics::quit() { glutLeaveMainLoop(); }
