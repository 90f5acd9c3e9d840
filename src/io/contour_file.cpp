// The contour-file reader.
#include "io/contour_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/line_reader.h"
#include "io/input_file.h"
#include "io/input_numbers.h"
#include "io/number_format.h"
#include "io/vertex_places.h"
#include "store/blocks.h"
#include "store/nodes.h"
#include "store/sides.h"

uint32_t max_code = 0;

void reset_contour_reader() { max_code = 0; }

namespace {

class ContourReader {
public:
    // listed: the text of the caller's list of domains, whose faults are
    // named by places in that list rather than by lines.
    ContourReader(std::FILE* file, const char* name, bool listed)
        : lines_(file, name), name_(name), listed_(listed) {}

    // The next line, which must exist (error 9 otherwise, saying what the
    // line should have held).
    const char* required(const std::string& expected) {
        if (!lines_.next()) fail(Message::CorruptInputFile, expected);
        return lines_.line();
    }
    // The next line, or null at the end of the file.
    const char* optional() { return lines_.next() ? lines_.line() : nullptr; }
    // Ends the program with `code`, naming the file and the line being read
    // (for a list: the domain and vertex), then what is wrong, if given.
    [[noreturn]] void fail(Message code, const std::string& what = "") const {
        if (!listed_) lines_.fail(code, what);
        std::string place = "  in domains[" + std::to_string(domain_) + "]";
        if (vertex_ >= 0) place += "[" + std::to_string(vertex_) + "]";
        report_error(code, what.empty() ? place : place + ": " + what);
    }

    // The domain (index in the list or file) and the vertex (-1: none yet)
    // whose lines are read; a side's lines belong to its first vertex.
    void reading(uint32_t domain, long vertex) {
        domain_ = domain;
        vertex_ = vertex;
    }
    // Records where the vertex just read was, for domain table index `domain`.
    void place(uint32_t domain) const { place_vertex(domain, listed_ ? vertex_ : lines_.line_number()); }
    // Records where domain table index `domain` comes from.
    void place_domain_start(uint32_t domain) const { place_domain(domain, name_, listed_, domain_); }

    // A whole number from 1 to 2^32 - 1 that starts the next line; anything
    // else is error 9 with "expected WHAT from 1 to 4294967295".
    uint32_t count(const char* what) {
        const std::string expected = std::string("expected ") + what + " from 1 to 4294967295";
        long value = 0;
        if (std::sscanf(required(expected), "%ld", &value) != 1 || value < 1 || value > 0xffffffffL)
            fail(Message::CorruptInputFile, expected);
        return static_cast<uint32_t>(value);
    }
    double real(const std::string& expected) {
        double value = 0;
        if (std::sscanf(required(expected), "%lf", &value) != 1) fail(Message::CorruptInputFile, expected);
        return value;
    }

private:
    LineReader lines_;
    std::string name_;
    bool listed_;
    uint32_t domain_ = 0;
    long vertex_ = -1;
};

constexpr const char* VERTEX_LINE = "expected x y size [code]";

void read_vertex(ContourReader& in, Node& v, Domain* d) {
    long code = 0;
    if (std::sscanf(in.required(VERTEX_LINE), "%lf %lf %lf %ld", &v.x, &v.y, &v.size, &code) < 3)
        in.fail(Message::CorruptInputFile, VERTEX_LINE);
    v.size = scaled_size(v.size);
    if (!valid_coordinate(v.x)) in.fail(Message::CorruptInputFile, "x " + shortest_text(v.x) + " is not a finite number");
    if (!valid_coordinate(v.y)) in.fail(Message::CorruptInputFile, "y " + shortest_text(v.y) + " is not a finite number");
    if (!valid_size(v.size))
        in.fail(Message::CorruptInputFile, "size " + shortest_text(v.size) + " is not a positive number");
    if (code < 0 || code > 255)
        in.fail(Message::CorruptInputFile, "code " + std::to_string(code) + " is outside 0 to 255");
    uint32_t kept = static_cast<uint32_t>(code);
    v.flags = kept * 256 + NODE_OPEN + NODE_VERTEX + NODE_CONTOUR;
    in.place(d->number - 1);
    v.domain = d;
    v.degree = 2;
    if (kept > max_code) max_code = kept;
}

// An arc's radius must be finite and at least half its chord, measured as
// the arc geometry measures it; the side's ends are read already.
void read_radius(ContourReader& in, ContourSide& s) {
    s.kind = SIDE_ARC;
    s.radius = in.real("expected the radius");
    double dx = s.end->x - s.start->x;
    double dy = s.end->y - s.start->y;
    double q = (dx * dx + dy * dy) / 4;
    if (!valid_coordinate(s.radius))
        in.fail(Message::CorruptInputFile, "radius " + shortest_text(s.radius) + " is not a finite number");
    if (!(s.radius * s.radius - q >= 0))
        in.fail(Message::CorruptInputFile, "radius " + shortest_text(s.radius) + " is shorter than half the chord (" +
                                               shortest_text(std::sqrt(q)) + ")");
}

// Reads the kind of a side that is not the closing one.
void read_kind(ContourReader& in, ContourSide& s) {
    const char* expected = "expected \"lin\" or \"arc\"";
    const char* line = in.required(expected);
    if (std::strncmp(line, "lin", 3) == 0) {
        s.kind = SIDE_LINE;
    } else if (std::strncmp(line, "arc", 3) == 0) {
        read_radius(in, s);
    } else {
        in.fail(Message::UnknownContourType, expected);
    }
}

// The closing kind line may be missing at the end of the file; anything but
// "arc" makes the side straight.
void read_closing_kind(ContourReader& in, ContourSide& s) {
    const char* line = in.optional();
    if (line && std::strncmp(line, "arc", 3) == 0) {
        read_radius(in, s);
    } else {
        s.kind = SIDE_LINE;
    }
}

ContourSide* make_side(Node* start, Node* end, Domain* d) {
    ContourSide* s = new_side();
    s->start = start;
    s->end = end;
    s->domain = d;
    return s;
}

// Reads domain `index` of the file into d. The side list grows as the
// vertices are read, like the domain table, and takes its place in the
// domain once the loop is whole.
void read_domain(ContourReader& in, Domain* d, uint32_t index) {
    in.reading(index, -1);
    in.place_domain_start(d->number - 1);
    const uint32_t n = in.count("a number of vertices");
    std::vector<ContourSide*> sides;
    Node* first = new_node();
    in.reading(index, 0);
    read_vertex(in, *first, d);
    Node* previous = first;
    for (uint32_t i = 1; i < n; ++i) {
        Node* v = new_node();
        in.reading(index, i);
        read_vertex(in, *v, d);
        ContourSide* s = make_side(previous, v, d);
        sides.push_back(s);
        previous->next = v;
        v->prev = previous;
        in.reading(index, i - 1);
        read_kind(in, *s);
        previous = v;
    }
    ContourSide* closing = make_side(previous, first, d);
    sides.push_back(closing);
    in.reading(index, n - 1);
    read_closing_kind(in, *closing);
    d->sides = static_cast<ContourSide**>(std::malloc(sides.size() * sizeof(ContourSide*)));
    if (!d->sides) report_error(Message::AllocationFailed);
    std::copy(sides.begin(), sides.end(), d->sides);
    previous->next = first;
    first->prev = previous;
    d->first = first;
    d->side_count = n;
    d->ops = default_geometry_ops();
}

}  // namespace

// The file is closed however the reading ends: an error may throw. The
// table grows by one domain as each is read, so that a count the file does
// not hold ends at the line where the file ends, not in a table of its size.
static void read_contour_stream(std::FILE* file, const char* name, bool listed) {
    InputFile closer(file);
    ContourReader in(file, name, listed);
    const uint32_t count = in.count("a number of domains");
    in.required("expected a line after the number of domains");  // not used
    for (uint32_t i = 0; i < count; ++i) read_domain(in, new_domains(1), i);
}

void read_contour_file(const char* name) { read_contour_stream(open_input_file(name), name, false); }

void read_domain_list(const std::string& text) {
    std::FILE* file = text.empty() ? nullptr : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) report_error(Message::CorruptInputFile);
    read_contour_stream(file, "domains", true);
}
