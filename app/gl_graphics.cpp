#include "gl_graphics.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

void GlGraphics::set_colour(float r, float g, float b) { glColor3f(r, g, b); }

void GlGraphics::begin(Primitive p) { glBegin(p == Primitive::Lines ? GL_LINES : GL_LINE_LOOP); }

void GlGraphics::vertex(float x, float y) { glVertex2f(x, y); }

void GlGraphics::end() { glEnd(); }

void GlGraphics::flush() { glFlush(); }

void GlGraphics::finish() { glFinish(); }

void GlGraphics::clear() { glClear(GL_COLOR_BUFFER_BIT); }

void GlGraphics::set_clear_colour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

void GlGraphics::post_redisplay() { glutPostRedisplay(); }

void GlGraphics::set_viewport(int x, int y, int w, int h) { glViewport(x, y, w, h); }

void GlGraphics::set_view(double sx, double sy, double left, double right, double bottom,
                          double top, double tx, double ty) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(sx, sy, 1);
    gluOrtho2D(left, right, bottom, top);
    glTranslated(tx, ty, 0);
}

void GlGraphics::init_display_mode(unsigned mode) { glutInitDisplayMode(mode); }

ScreenSize GlGraphics::screen_size() {
    return {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), glutGet(GLUT_SCREEN_WIDTH_MM),
            glutGet(GLUT_SCREEN_HEIGHT_MM)};
}

void GlGraphics::create_window(int x, int y, int w, int h, const char* title) {
    glutInitWindowPosition(x, y);
    glutInitWindowSize(w, h);
    glutCreateWindow(title);
}

void GlGraphics::set_display_callback(void (*display)()) { glutDisplayFunc(display); }

void GlGraphics::set_viewer_callbacks(const ViewerCallbacks& c) {
    glutMouseFunc(c.mouse);
    glutMotionFunc(c.motion);
    glutReshapeFunc(c.reshape);
    glutSpecialFunc(c.special_key);
    glutDisplayFunc(c.display);
}

int GlGraphics::modifiers() { return glutGetModifiers(); }

void GlGraphics::create_menu(void (*callback)(int)) { glutCreateMenu(callback); }

void GlGraphics::add_menu_entry(const char* label, int value) { glutAddMenuEntry(label, value); }

void GlGraphics::attach_menu_to_right_button() { glutAttachMenu(GLUT_RIGHT_BUTTON); }
