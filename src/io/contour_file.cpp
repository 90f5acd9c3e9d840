// The contour-file reader.
#include "io/contour_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/error.h"
#include "base/line_reader.h"
#include "io/input_file.h"
#include "io/input_numbers.h"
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

    // The next line, which must exist (error 9 otherwise).
    const char* required() { return lines_.required(); }
    // The next line, or null at the end of the file.
    const char* optional() { return lines_.next() ? lines_.line() : nullptr; }
    // Ends the program with `code`, naming the file and the line being read
    // (for a list: the domain and vertex), then what is wrong, if given.
    [[noreturn]] void fail(Message code, const std::string& what = "") const {
        if (!listed_) {
            if (what.empty()) lines_.fail(code);
            report_error(code, lines_.place() + ": " + what);
        }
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

    long integer() {
        long value = 0;
        std::sscanf(required(), "%ld", &value);
        return value;
    }
    double real() {
        double value = 0;
        std::sscanf(required(), "%lf", &value);
        return value;
    }

private:
    LineReader lines_;
    std::string name_;
    bool listed_;
    uint32_t domain_ = 0;
    long vertex_ = -1;
};

void read_vertex(ContourReader& in, Node& v, Domain* d) {
    long code = 0;
    std::sscanf(in.required(), "%lf %lf %lf %ld", &v.x, &v.y, &v.size, &code);
    if (!valid_coordinate(v.x) || !valid_coordinate(v.y) || !valid_size(v.size))
        in.fail(Message::CorruptInputFile);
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
    s.radius = in.real();
    double dx = s.end->x - s.start->x;
    double dy = s.end->y - s.start->y;
    double q = (dx * dx + dy * dy) / 4;
    if (!valid_coordinate(s.radius) || !(s.radius * s.radius - q >= 0)) in.fail(Message::CorruptInputFile);
}

// Reads the kind of a side that is not the closing one.
void read_kind(ContourReader& in, ContourSide& s) {
    const char* line = in.required();
    if (std::strncmp(line, "lin", 3) == 0) {
        s.kind = SIDE_LINE;
    } else if (std::strncmp(line, "arc", 3) == 0) {
        read_radius(in, s);
    } else {
        in.fail(Message::UnknownContourType);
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

// Reads domain `index` of the file into d.
void read_domain(ContourReader& in, Domain* d, uint32_t index) {
    in.reading(index, -1);
    in.place_domain_start(d->number - 1);
    long n = in.integer();
    if (n < 1 || n > 0xffffffffL) in.fail(Message::CorruptInputFile);
    auto** sides = static_cast<ContourSide**>(std::calloc(static_cast<size_t>(n), sizeof(ContourSide*)));
    if (!sides) report_error(Message::AllocationFailed);
    d->sides = sides;
    Node* first = new_node();
    in.reading(index, 0);
    read_vertex(in, *first, d);
    Node* previous = first;
    for (long i = 1; i < n; ++i) {
        Node* v = new_node();
        in.reading(index, i);
        read_vertex(in, *v, d);
        ContourSide* s = make_side(previous, v, d);
        sides[i - 1] = s;
        previous->next = v;
        v->prev = previous;
        in.reading(index, i - 1);
        read_kind(in, *s);
        previous = v;
    }
    ContourSide* closing = make_side(previous, first, d);
    sides[n - 1] = closing;
    in.reading(index, n - 1);
    read_closing_kind(in, *closing);
    previous->next = first;
    first->prev = previous;
    d->first = first;
    d->side_count = static_cast<uint32_t>(n);
    d->ops = default_geometry_ops();
}

}  // namespace

// The file is closed however the reading ends: an error may throw.
static void read_contour_stream(std::FILE* file, const char* name, bool listed) {
    InputFile closer(file);
    ContourReader in(file, name, listed);
    long count = in.integer();
    if (count < 0 || static_cast<unsigned long>(count) > 0xffffffffUL) in.fail(Message::CorruptInputFile);
    Domain* domains = new_domains(static_cast<uint32_t>(count));
    in.integer();  // not used
    for (long i = 0; i < count; ++i) read_domain(in, &domains[i], static_cast<uint32_t>(i));
}

void read_contour_file(const char* name) { read_contour_stream(open_input_file(name), name, false); }

void read_domain_list(const std::string& text) {
    std::FILE* file = text.empty() ? nullptr : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) report_error(Message::CorruptInputFile);
    read_contour_stream(file, "domains", true);
}
