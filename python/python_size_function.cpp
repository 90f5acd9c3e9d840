#include "python_size_function.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "python_values.h"

namespace {

constexpr double VARIATION = 1.5;
// Grid steps of the box: the finest cells are two steps wide, so that every
// cell's centre and midpoints lie on the grid.
constexpr int64_t FINEST = int64_t{2} << MAX_DEPTH;

struct Cell {
    int64_t x, y;  // south-west corner on the finest grid
    int level;     // side = FINEST >> level
    int64_t side() const { return FINEST >> level; }
};

struct Box {
    double x0, y0, side;
};

Box bounding_square(const std::vector<kirom::Domain>& domains) {
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    auto take = [&](double x, double y, double r) {
        lo[0] = std::min(lo[0], x - r);
        lo[1] = std::min(lo[1], y - r);
        hi[0] = std::max(hi[0], x + r);
        hi[1] = std::max(hi[1], y + r);
    };
    for (const kirom::Domain& d : domains)
        for (std::size_t i = 0; i < d.vertices.size(); ++i) {
            const kirom::Vertex& v = d.vertices[i];
            take(v.x, v.y, 0);
            if (v.side != kirom::SideKind::Arc) continue;
            // The arc lies on the circle through v and the next vertex: its
            // centre is within |R| of both, so the circle within 2|R| of v.
            take(v.x, v.y, 2 * std::fabs(v.radius));
        }
    double side = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    if (!(side > 0) || !std::isfinite(side)) throw py::value_error("size: the domains span no area to take sizes in");
    double margin = side * 0.01;
    return {(lo[0] + hi[0]) / 2 - side / 2 - margin, (lo[1] + hi[1]) / 2 - side / 2 - margin, side + 2 * margin};
}

// f at grid points, evaluated in batches and kept by point.
class Sizes {
public:
    Sizes(const py::handle& f, const Box& box) : f_(f), box_(box) {}

    double x_of(int64_t i) const { return box_.x0 + box_.side * static_cast<double>(i) / static_cast<double>(FINEST); }
    double y_of(int64_t j) const { return box_.y0 + box_.side * static_cast<double>(j) / static_cast<double>(FINEST); }

    void want(int64_t i, int64_t j) {
        if (!values_.count({i, j})) pending_.push_back({i, j});
    }
    void evaluate() {
        if (pending_.empty()) return;
        std::sort(pending_.begin(), pending_.end());
        pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
        std::vector<double> x, y;
        for (const auto& [i, j] : pending_) {
            x.push_back(x_of(i));
            y.push_back(y_of(j));
        }
        const std::vector<double> sizes = size_function_at(f_, x, y);
        for (std::size_t k = 0; k < pending_.size(); ++k) {
            double s = sizes[k];
            if (!(s > 0) || !std::isfinite(s)) {
                char text[160];
                std::snprintf(text, sizeof text, "f(%.17g, %.17g) = %.17g is not a positive number",
                              x_of(pending_[k].first), y_of(pending_[k].second), s);
                value_error("size", text);
            }
            values_[pending_[k]] = s;
        }
        pending_.clear();
    }
    double at(int64_t i, int64_t j) const { return values_.at({i, j}); }

private:
    const py::handle& f_;
    Box box_;
    std::map<std::pair<int64_t, int64_t>, double> values_;
    std::vector<std::pair<int64_t, int64_t>> pending_;
};

void want_cell(Sizes& s, const Cell& c) {
    int64_t h = c.side();
    s.want(c.x, c.y);
    s.want(c.x + h, c.y);
    s.want(c.x + h, c.y + h);
    s.want(c.x, c.y + h);
    s.want(c.x + h / 2, c.y + h / 2);
}

bool varies(const Sizes& s, const Cell& c) {
    int64_t h = c.side();
    double v[5] = {s.at(c.x, c.y), s.at(c.x + h, c.y), s.at(c.x + h, c.y + h), s.at(c.x, c.y + h),
                   s.at(c.x + h / 2, c.y + h / 2)};
    return *std::max_element(v, v + 5) >= VARIATION * *std::min_element(v, v + 5);
}

// The leaves, refined level by level, then balanced so that neighbours
// differ by one level at most.
std::vector<Cell> refine(Sizes& s) {
    std::vector<Cell> leaves{{0, 0, 0}}, next;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Cell& c : leaves) want_cell(s, c);
        s.evaluate();
        next.clear();
        std::size_t splits = 0;
        for (const Cell& c : leaves) {
            bool split = c.level < MAX_DEPTH && leaves.size() + 3 * (splits + 1) <= MAX_CELLS && varies(s, c);
            splits += split;
            if (!split) {
                next.push_back(c);
                continue;
            }
            int64_t h = c.side() / 2;
            for (int64_t dy : {int64_t{0}, h})
                for (int64_t dx : {int64_t{0}, h}) next.push_back({c.x + dx, c.y + dy, c.level + 1});
            changed = true;
        }
        leaves.swap(next);
    }
    // Balance: split any leaf with a neighbour two or more levels finer.
    for (bool changed = true; changed;) {
        changed = false;
        std::map<std::pair<int64_t, int64_t>, int> level_at;  // finest-grid point -> finest level touching it
        for (const Cell& c : leaves) {
            int64_t h = c.side();
            for (int64_t k = 0; k <= h; k += std::max<int64_t>(1, h / 2)) {
                for (auto p : {std::pair{c.x + k, c.y}, std::pair{c.x + k, c.y + h}, std::pair{c.x, c.y + k},
                               std::pair{c.x + h, c.y + k}}) {
                    int& l = level_at[p];
                    l = std::max(l, c.level);
                }
            }
        }
        next.clear();
        for (const Cell& c : leaves) {
            int64_t h = c.side();
            int finest = 0;
            for (int64_t k = 0; k <= h; k += std::max<int64_t>(1, h / 4))
                for (auto p : {std::pair{c.x + k, c.y}, std::pair{c.x + k, c.y + h}, std::pair{c.x, c.y + k},
                               std::pair{c.x + h, c.y + k}}) {
                    auto found = level_at.find(p);
                    if (found != level_at.end()) finest = std::max(finest, found->second);
                }
            if (finest <= c.level + 1) {
                next.push_back(c);
                continue;
            }
            for (int64_t dy : {int64_t{0}, h / 2})
                for (int64_t dx : {int64_t{0}, h / 2}) next.push_back({c.x + dx, c.y + dy, c.level + 1});
            changed = true;
        }
        leaves.swap(next);
    }
    return leaves;
}

}  // namespace

std::vector<double> size_function_at(const py::handle& f, const std::vector<double>& x, const std::vector<double>& y) {
    py::array_t<double> xs(static_cast<py::ssize_t>(x.size())), ys(static_cast<py::ssize_t>(y.size()));
    std::copy(x.begin(), x.end(), xs.mutable_data());
    std::copy(y.begin(), y.end(), ys.mutable_data());
    py::object got = f(xs, ys);
    using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;
    Values values = Values::ensure(got);
    if (!values) PyErr_Clear();
    if (!values || (values.size() != 1 && values.size() != static_cast<py::ssize_t>(x.size())))
        type_error("size", "a function giving one size for each point of its arrays", got);
    const double* data = values.data();
    if (values.size() == 1) return std::vector<double>(x.size(), data[0]);
    return std::vector<double>(data, data + x.size());
}

std::string size_function_submesh(const py::handle& f, const std::vector<kirom::Domain>& domains) {
    Sizes sizes(f, bounding_square(domains));
    std::vector<Cell> leaves = refine(sizes);
    std::map<std::pair<int64_t, int64_t>, bool> corner;  // every leaf corner
    for (const Cell& c : leaves) {
        int64_t h = c.side();
        for (auto p : {std::pair{c.x, c.y}, std::pair{c.x + h, c.y}, std::pair{c.x + h, c.y + h}, std::pair{c.x, c.y + h}})
            corner[p] = true;
    }
    // Each leaf's boundary, counter-clockwise, with the midpoints finer
    // neighbours put on its sides; then a fan from its centre.
    std::map<std::pair<int64_t, int64_t>, std::size_t> number;
    std::vector<std::pair<int64_t, int64_t>> points;
    std::vector<std::array<std::size_t, 3>> triangles;
    auto node = [&](std::pair<int64_t, int64_t> p) {
        auto [at, added] = number.emplace(p, points.size() + 1);
        if (added) points.push_back(p);
        return at->second;
    };
    for (const Cell& c : leaves) {
        int64_t h = c.side(), m = h / 2;
        std::vector<std::pair<int64_t, int64_t>> ring;
        const std::pair<int64_t, int64_t> path[8] = {{c.x, c.y},         {c.x + m, c.y},     {c.x + h, c.y},
                                                     {c.x + h, c.y + m}, {c.x + h, c.y + h}, {c.x + m, c.y + h},
                                                     {c.x, c.y + h},     {c.x, c.y + m}};
        for (int k = 0; k < 8; ++k)
            if (k % 2 == 0 || corner.count(path[k])) ring.push_back(path[k]);
        std::size_t centre = node({c.x + m, c.y + m});
        for (std::size_t k = 0; k < ring.size(); ++k)
            triangles.push_back({centre, node(ring[k]), node(ring[(k + 1) % ring.size()])});
    }
    for (const auto& p : points) sizes.want(p.first, p.second);
    sizes.evaluate();
    std::string text = std::to_string(points.size()) + "\n" + std::to_string(triangles.size()) + "\n";
    char line[128];
    for (std::size_t k = 0; k < points.size(); ++k) {
        std::snprintf(line, sizeof line, "%zu %.17g %.17g %.17g\n", k + 1, sizes.x_of(points[k].first),
                      sizes.y_of(points[k].second), sizes.at(points[k].first, points[k].second));
        text += line;
    }
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        std::snprintf(line, sizeof line, "%zu %zu %zu %zu\n", k + 1, triangles[k][0], triangles[k][1], triangles[k][2]);
        text += line;
    }
    return text;
}
