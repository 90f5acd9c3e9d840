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
#include "store/blocks.h"
#include "store/nodes.h"
#include "store/sides.h"

uint32_t max_code = 0;

void reset_contour_reader() { max_code = 0; }

namespace {

class ContourReader {
public:
    ContourReader(std::FILE* file, const char* name) : lines_(file, name) {}

    // The next line, which must exist (error 9 otherwise, saying what the
    // line should have held).
    const char* required(const std::string& expected) { return lines_.required(expected); }
    // The next line, or null at the end of the file.
    const char* optional() { return lines_.next() ? lines_.line() : nullptr; }
    // Ends the program with `code`, naming the file and the line being read
    // and what is wrong there.
    [[noreturn]] void fail(Message code, const std::string& what) const { lines_.fail(code, what); }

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
};

constexpr const char* VERTEX_LINE = "expected x y size [code]";

void read_vertex(ContourReader& in, Node& v, Domain* d) {
    int code = 0;
    if (std::sscanf(in.required(VERTEX_LINE), "%lf %lf %lf %d", &v.x, &v.y, &v.size, &code) < 3)
        in.fail(Message::CorruptInputFile, VERTEX_LINE);
    if (!valid_coordinate(v.x)) in.fail(Message::CorruptInputFile, "x " + shortest_text(v.x) + " is not a finite number");
    if (!valid_coordinate(v.y)) in.fail(Message::CorruptInputFile, "y " + shortest_text(v.y) + " is not a finite number");
    if (!valid_size(v.size))
        in.fail(Message::CorruptInputFile, "size " + shortest_text(v.size) + " is not a positive number");
    // Only the low 8 bits of a code are kept.
    uint32_t kept = static_cast<uint32_t>(code) & 0xffu;
    v.flags = kept * 256 + NODE_OPEN + NODE_VERTEX + NODE_CONTOUR;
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

// The side list grows as the vertices are read, like the domain table, and
// takes its place in the domain once the loop is whole.
void read_domain(ContourReader& in, Domain* d) {
    const uint32_t n = in.count("a number of vertices");
    std::vector<ContourSide*> sides;
    Node* first = new_node();
    read_vertex(in, *first, d);
    Node* previous = first;
    for (uint32_t i = 1; i < n; ++i) {
        Node* v = new_node();
        read_vertex(in, *v, d);
        ContourSide* s = make_side(previous, v, d);
        sides.push_back(s);
        previous->next = v;
        v->prev = previous;
        read_kind(in, *s);
        previous = v;
    }
    ContourSide* closing = make_side(previous, first, d);
    sides.push_back(closing);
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
static void read_contour_stream(std::FILE* file, const char* name) {
    InputFile closer(file);
    ContourReader in(file, name);
    const uint32_t count = in.count("a number of domains");
    in.required("expected a line after the number of domains");  // not used
    for (uint32_t i = 0; i < count; ++i) read_domain(in, new_domains(1));
}

void read_contour_file(const char* name) { read_contour_stream(open_input_file(name), name); }

void read_contour_text(const std::string& text, const char* name) {
    std::FILE* file = text.empty() ? nullptr : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) report_error(Message::CorruptInputFile);
    read_contour_stream(file, name);
}
