#pragma once
#include "draw/graphics.h"

// The window-system backend of the window program: freeglut and OpenGL.
class GlGraphics : public Graphics {
public:
    void set_colour(float r, float g, float b) override;
    void begin(Primitive p) override;
    void vertex(float x, float y) override;
    void end() override;
    void flush() override;
    void finish() override;
    void clear() override;
    void set_clear_colour(float r, float g, float b, float a) override;
    void post_redisplay() override;
    void set_viewport(int x, int y, int w, int h) override;
    void set_view(const ViewTransform& view) override;
    void draw_status_bar(int width, int height, const char* text) override;
    void set_line_width(float pixels) override;
    void draw_key_entry(int row, float red, float green, float blue, const char* text) override;
    void init_display_mode(unsigned mode) override;
    ScreenSize screen_size() override;
    void create_window(int x, int y, int w, int h, const char* title) override;
    void set_display_callback(void (*display)()) override;
    void set_viewer_callbacks(const ViewerCallbacks& callbacks) override;
    int modifiers() override;
    void create_menu(void (*callback)(int)) override;
    void add_menu_entry(const char* label, int value) override;
    void attach_menu_to_right_button() override;
    void set_menu_entry(int position, const char* label, int value) override;
    void set_timer(int ms, void (*callback)(int), int value) override;
    void quit() override;

private:
    // Number GLUT gave the menu in create_menu, kept so that set_menu_entry can select it again; 0
    // until then, as GLUT numbers menus from 1.
    int menu_ = 0;
};
