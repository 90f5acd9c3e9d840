// The plot library's paths: moves, lines and strokes.
#include "plot/plot_path.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "plot/plot_transform.h"
#include "plot/plot_writer.h"
#include "plot/plotlib.h"

namespace {

// A path longer than this is stroked and restarted at its last point.
constexpr int MAX_PATH_POINTS = 499;

PagePoint current_point;
bool current_x_inside = false;
bool current_y_inside = false;
int path_points = 0;

void write_stroke() {
    write_compressed_line(" s");
    path_points = 0;
}

// Writes a move ('m') or draw ('l') line to page point p; a path that already
// holds the maximum of points is stroked and continued with a move to p.
void write_path_line(char op, PagePoint p) {
    char line[64];
    std::snprintf(line, sizeof line, "%7d %7d %c", page_units(p.x), page_units(p.y), op);
    bool restart = path_points >= MAX_PATH_POINTS;
    write_compressed_line(line);
    ++path_points;
    if (!restart) return;
    write_stroke();
    std::snprintf(line, sizeof line, "%7d %7d m", page_units(p.x), page_units(p.y));
    write_compressed_line(line);
    ++path_points;
}

void set_current_point(PagePoint p) {
    ClipBox box = current_viewport();
    current_point = p;
    current_x_inside = x_inside(box, p.x);
    current_y_inside = y_inside(box, p.y);
}

}  // namespace

int page_units(float cm) {
    double d = static_cast<double>(cm) * 0.39370078740157477 * 300 + 0.5;
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

int plot_move(float x, float y) {
    PagePoint p = transform_to_page(x, y);
    write_path_line('m', p);
    set_current_point(p);
    return 1;
}

int plot_draw(float x, float y) {
    ClipBox box = current_viewport();
    PagePoint p0 = current_point;
    PagePoint p1 = transform_to_page(x, y);
    bool p0_inside = current_x_inside && current_y_inside;
    if (p0_inside && inside(box, p1)) {
        write_path_line('l', p1);
    } else if (p0_inside) {
        write_path_line('l', clip_exit(box, p0, p1));
    } else if (inside(box, p1)) {
        write_path_line('m', clip_exit(box, p1, p0));
        write_path_line('l', p1);
    } else {
        PagePoint entry, exit;
        if (clip_through(box, p0, p1, entry, exit)) {
            write_path_line('m', entry);
            write_path_line('l', exit);
        }
    }
    set_current_point(p1);
    return 1;
}

int plot_stroke() {
    write_stroke();
    write_path_line('m', current_point);
    return 1;
}

void reset_path_points() { path_points = 0; }

void reset_plot_path() {
    current_point = PagePoint{};
    current_x_inside = false;
    current_y_inside = false;
    path_points = 0;
}
