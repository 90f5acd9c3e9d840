// Graphics: the small backend of window-system calls the core draws through.
#pragma once

// The window system and fixed-function drawing, as the core uses them. The
// window program installs an OpenGL backend; without one every call does
// nothing, so the core runs headless.
enum class Primitive { Lines, LineLoop };

struct ScreenSize {
    int width_px;
    int height_px;
    int width_mm;
    int height_mm;
};

struct ViewerCallbacks {
    void (*display)();
    void (*mouse)(int button, int state, int x, int y);
    void (*motion)(int x, int y);
    void (*reshape)(int w, int h);
    void (*special_key)(int key, int x, int y);
    void (*key)(unsigned char key, int x, int y);
    void (*wheel)(int direction, int x, int y);  // direction +1 away from the user, -1 towards
    void (*passive_motion)(int x, int y);       // pointer motion with no button held
};

class Graphics {
public:
    virtual ~Graphics() = default;

    virtual void set_colour(float, float, float) {}
    virtual void begin(Primitive) {}
    virtual void vertex(float, float) {}
    virtual void end() {}
    virtual void flush() {}
    virtual void finish() {}
    virtual void clear() {}
    virtual void set_clear_colour(float, float, float, float) {}
    virtual void post_redisplay() {}
    virtual void set_viewport(int, int, int, int) {}
    // On the model-view matrix: identity, scale (sx, sy, 1), 2-D orthographic
    // projection, translation (tx, ty, 0).
    virtual void set_view(double, double, double, double, double, double, double, double) {}
    // Fills the strip of width x height pixels along the window's bottom edge
    // and writes one line of text in it; the viewport, the matrices and the
    // current colour are left as they were.
    virtual void draw_status_bar(int, int, const char*) {}

    virtual void init_display_mode(unsigned) {}
    virtual ScreenSize screen_size() { return {1280, 1024, 338, 270}; }
    virtual void create_window(int, int, int, int, const char*) {}
    virtual void set_display_callback(void (*)()) {}
    virtual void set_viewer_callbacks(const ViewerCallbacks&) {}
    // Modifier keys held now: Shift 1, Ctrl 2, Alt 4.
    virtual int modifiers() { return 0; }
    virtual void create_menu(void (*)(int)) {}
    virtual void add_menu_entry(const char*, int) {}
    virtual void attach_menu_to_right_button() {}
    // Replaces the label and value of menu entry `position` (1 the top one).
    virtual void set_menu_entry(int, const char*, int) {}
    // Calls callback(value) once, after at least ms milliseconds.
    virtual void set_timer(int, void (*)(int), int) {}
    // Ends the event loop: the window program then ends with status 0. Closing
    // the window does the same.
    virtual void quit() {}
};

// The backend in use; a do-nothing one unless set_graphics installed another.
Graphics& graphics();
// Installs g (null: the do-nothing backend). The caller keeps ownership.
void set_graphics(Graphics* g);
