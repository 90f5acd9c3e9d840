// Device-independent plotting library with a PostScript driver.
//
// A caller opens a plot file, maps a world rectangle onto a page rectangle
// given in centimetres, chooses pen attributes and draws polylines; the
// library transforms, clips to the page rectangle and writes one short line
// per path command, in integer units of 1/300 inch. Every value it keeps is
// single precision. Every operation returns 1.
#pragma once

// Opens `name` for writing at `unit` (it becomes the current output file),
// writes the prolog for `driver` (4 portrait, -4 landscape), loads the colour
// table and zeroes the path point count. An unknown driver prints the
// "vexil:" stop message on standard output and ends the program with -1.
int plot_open(int driver, int unit, const char* name);

// Sets the page rectangle (cm) of transformation t (-64..64) and makes t
// current. Any other t is ignored.
int plot_viewport(int t, float xmin, float xmax, float ymin, float ymax);

// Sets the world rectangle of transformation t and makes t current; for a
// negative t the viewport shrinks around its centre to the window's
// proportions. Any t outside -64..64 is ignored.
int plot_window(int t, float xmin, float xmax, float ymin, float ymax);

// Makes transformation t current (ignored outside -64..64).
int plot_select(int t);

// Strokes, writes the dash pattern line for `code` and remembers the code.
int plot_line_style(int code);

// Strokes, writes the colour line of entry (index modulo 16), remembers it.
int plot_colour(int index);

// Remembers the width (cm); once a cap has been chosen also strokes and
// writes the width-and-cap line.
int plot_line_width(float width);

// Remembers the cap name (first 7 characters), marks the cap as chosen,
// strokes and writes the width-and-cap line.
int plot_line_cap(const char* name);

// Moves the current point to world (x, y), writing a move line even when the
// point lies outside the viewport.
int plot_move(float x, float y);

// Draws from the current point to world (x, y), writing only the part inside
// the viewport; (x, y) becomes the current point.
int plot_draw(float x, float y);

// Ends the current path and starts a new one at the current point.
int plot_stroke();

// Writes the end of page and closes the current output file.
int plot_close();

// Closes any open plot file and returns every piece of library state to its
// start-of-run value, the compressing writer's remembered line included.
void reset_plot_library();
