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

// The model-view matrix of the picture: identity, then the scale
// (scale_x, scale_y, 1), then the 2-D orthographic projection of the world
// rectangle left .. right by bottom .. top, then the translation
// (shift_x, shift_y, 0).
struct ViewTransform {
    double scale_x;
    double scale_y;
    double left;
    double right;
    double bottom;
    double top;
    double shift_x;
    double shift_y;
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

    virtual void set_colour(float /*red*/, float /*green*/, float /*blue*/) {}
    // Width in pixels of the lines drawn next; 1 unless set.
    virtual void set_line_width(float /*pixels*/) {}
    virtual void begin(Primitive /*primitive*/) {}
    virtual void vertex(float /*x*/, float /*y*/) {}
    virtual void end() {}
    virtual void flush() {}
    virtual void finish() {}
    virtual void clear() {}
    virtual void set_clear_colour(float /*red*/, float /*green*/, float /*blue*/,
                                  float /*alpha*/) {}
    virtual void post_redisplay() {}
    virtual void set_viewport(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    virtual void set_view(const ViewTransform&) {}
    // Fills the strip of width x height pixels along the window's bottom edge
    // and writes one line of text in it; the viewport, the matrices and the
    // current colour are left as they were.
    virtual void draw_status_bar(int /*width*/, int /*height*/, const char* /*text*/) {}
    // Draws entry `row` (0 the top one) of a key in the top right corner of
    // the current viewport: a short thick line in the colour and the text
    // after it; the matrices and the current colour are left as they were.
    virtual void draw_key_entry(int /*row*/, float /*red*/, float /*green*/, float /*blue*/,
                                const char* /*text*/) {}

    virtual void init_display_mode(unsigned /*mode*/) {}
    virtual ScreenSize screen_size() { return {1280, 1024, 338, 270}; }
    virtual void create_window(int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                               const char* /*title*/) {}
    virtual void set_display_callback(void (* /*display*/)()) {}
    virtual void set_viewer_callbacks(const ViewerCallbacks&) {}
    // Modifier keys held now: Shift 1, Ctrl 2, Alt 4.
    virtual int modifiers() { return 0; }
    virtual void create_menu(void (* /*callback*/)(int)) {}
    virtual void add_menu_entry(const char* /*label*/, int /*value*/) {}
    virtual void attach_menu_to_right_button() {}
    // Replaces the label and value of menu entry `position` (1 the top one).
    virtual void set_menu_entry(int /*position*/, const char* /*label*/, int /*value*/) {}
    // Calls callback(value) once, after at least ms milliseconds.
    virtual void set_timer(int /*ms*/, void (* /*callback*/)(int), int /*value*/) {}
    // Ends the event loop: the window program then ends with status 0. Closing
    // the window does the same.
    virtual void quit() {}
};

// The backend in use; a do-nothing one unless set_graphics installed another.
Graphics& graphics();
// Installs g (null: the do-nothing backend). The caller keeps ownership.
void set_graphics(Graphics* g);
// Whether a backend is installed; without one nothing drawn is seen.
bool graphics_installed();
