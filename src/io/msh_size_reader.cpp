// A size field from a Gmsh MSH file, ASCII 2.2 or 4.1: the nodes, the
// triangles and quadrilaterals (lines and points skipped), and the first
// $NodeData view with one value per node, or the view named.
#include <charconv>
#include <string_view>
#include <unordered_map>

#include "io/size_mesh.h"

namespace {

class Lines {
public:
    Lines(const std::string& text, const std::string& name) : text_(text), name_(name) {}

    // The next line, false at the end of the file.
    bool next() {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        if (end == std::string::npos) end = text_.size();
        line_ = std::string_view(text_).substr(at_, end - at_);
        if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        at_ = end + 1;
        number_ += 1;
        split();
        return true;
    }
    void required(const char* what) {
        if (next()) return;
        number_ += 1;  // the line that is not there
        fail(std::string("the file ends where ") + what + " should follow");
    }
    std::string_view line() const { return line_; }
    std::size_t size() const { return words_.size(); }
    std::string_view word(std::size_t i) const { return words_[i]; }

    int64_t whole(std::size_t i, const char* what) const {
        int64_t v = 0;
        if (i >= words_.size()) fail(std::string("expected ") + what);
        auto w = words_[i];
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) fail(std::string("expected ") + what);
        return v;
    }
    double real(std::size_t i, const char* what) const {
        if (i >= words_.size()) fail(std::string("expected ") + what);
        std::string w(words_[i]);
        char* end = nullptr;
        double v = std::strtod(w.c_str(), &end);
        if (end == w.c_str() || *end != '\0') fail(std::string("expected ") + what);
        return v;
    }
    [[noreturn]] void fail(const std::string& what) const {
        size_file_fault(name_, "line " + std::to_string(number_) + ": " + what);
    }
    // Skips to the line `$EndNAME`.
    void skip_section(std::string_view section) {
        std::string end = "$End" + std::string(section.substr(1));
        while (next())
            if (line_ == end) return;
        fail("no " + end);
    }

private:
    void split() {
        words_.clear();
        std::size_t i = 0;
        while (i < line_.size()) {
            while (i < line_.size() && (line_[i] == ' ' || line_[i] == '\t')) ++i;
            std::size_t start = i;
            while (i < line_.size() && line_[i] != ' ' && line_[i] != '\t') ++i;
            if (i > start) words_.push_back(line_.substr(start, i - start));
        }
    }

    const std::string& text_;
    const std::string& name_;
    std::size_t at_ = 0;
    long number_ = 0;
    std::string_view line_;
    std::vector<std::string_view> words_;
};

struct Reading {
    SizeMesh mesh;
    std::unordered_map<int64_t, uint32_t> place;  // node tag -> place
    int version = 0;                              // 2 or 4
    bool field_found = false;
};

// Corner count of the surface element types kept; 0 for lines and points
// (skipped); -1 for any other type.
int surface_corners(int64_t type) {
    switch (type) {
        case 2: case 9: case 20: case 21: case 22: case 23: case 24: case 25: return 3;  // triangles
        case 3: case 10: case 16: case 36: case 37: return 4;                           // quadrilaterals
        case 1: case 8: case 15: case 26: case 27: case 28: return 0;                  // lines, points
        default: return -1;
    }
}

void add_node(Reading& r, Lines& in, int64_t tag, double x, double y) {
    if (!r.place.emplace(tag, static_cast<uint32_t>(r.mesh.x.size())).second) in.fail("node " + std::to_string(tag) + " is listed twice");
    r.mesh.x.push_back(x);
    r.mesh.y.push_back(y);
    r.mesh.size.push_back(0);
    r.mesh.has_size.push_back(false);
    r.mesh.tag.push_back(tag);
}

void read_nodes(Reading& r, Lines& in) {
    in.required("the node count");
    if (r.version == 2) {
        int64_t n = in.whole(0, "the node count");
        for (int64_t i = 0; i < n; ++i) {
            in.required("a node");
            add_node(r, in, in.whole(0, "a node: tag x y z"), in.real(1, "a node: tag x y z"), in.real(2, "a node: tag x y z"));
        }
    } else {
        int64_t blocks = in.whole(0, "numEntityBlocks numNodes minNodeTag maxNodeTag");
        for (int64_t b = 0; b < blocks; ++b) {
            in.required("a node block");
            int64_t parametric = in.whole(2, "entityDim entityTag parametric numNodesInBlock");
            int64_t n = in.whole(3, "entityDim entityTag parametric numNodesInBlock");
            (void)parametric;  // the parameters follow the coordinates on their lines
            std::vector<int64_t> tags;
            for (int64_t i = 0; i < n; ++i) {
                in.required("a node tag");
                tags.push_back(in.whole(0, "a node tag"));
            }
            for (int64_t i = 0; i < n; ++i) {
                in.required("node coordinates");
                add_node(r, in, tags[static_cast<std::size_t>(i)], in.real(0, "x y z"), in.real(1, "x y z"));
            }
        }
    }
    in.required("$EndNodes");
    if (in.line() != "$EndNodes") in.fail("expected $EndNodes");
}

void add_element(Reading& r, Lines& in, int64_t type, std::size_t first_node) {
    int corners = surface_corners(type);
    if (corners < 0) in.fail("element type " + std::to_string(type) + " is not a triangle or a quadrilateral");
    if (corners == 0) return;
    uint32_t c[4];
    for (int k = 0; k < corners; ++k) {
        auto found = r.place.find(in.whole(first_node + static_cast<std::size_t>(k), "the element's nodes"));
        if (found == r.place.end()) in.fail("the element names a node that is not listed");
        c[k] = found->second;
    }
    for (int k = 0; k < corners; ++k)
        for (int j = 0; j < k; ++j)
            if (c[j] == c[k]) in.fail("the element has a node twice");
    add_surface_cell(r.mesh, c, corners);
}

void read_elements(Reading& r, Lines& in) {
    in.required("the element count");
    if (r.version == 2) {
        int64_t n = in.whole(0, "the element count");
        for (int64_t i = 0; i < n; ++i) {
            in.required("an element");
            int64_t tags = in.whole(2, "an element: tag type tag-count tags... nodes...");
            // A tag count below 0 or beyond the line leaves no word for the nodes.
            const auto words = static_cast<int64_t>(in.size());
            const auto first_node = static_cast<std::size_t>(tags >= 0 && tags < words ? 3 + tags : words);
            add_element(r, in, in.whole(1, "an element type"), first_node);
        }
    } else {
        int64_t blocks = in.whole(0, "numEntityBlocks numElements minElementTag maxElementTag");
        for (int64_t b = 0; b < blocks; ++b) {
            in.required("an element block");
            int64_t type = in.whole(2, "entityDim entityTag elementType numElementsInBlock");
            int64_t n = in.whole(3, "entityDim entityTag elementType numElementsInBlock");
            for (int64_t i = 0; i < n; ++i) {
                in.required("an element");
                add_element(r, in, type, 1);
            }
        }
    }
    in.required("$EndElements");
    if (in.line() != "$EndElements") in.fail("expected $EndElements");
}

// One $NodeData view: taken when it is the one asked for (the first, or
// the one named field) and none was taken before; otherwise skipped.
void read_node_data(Reading& r, Lines& in, const std::string& field) {
    in.required("the string tag count");
    int64_t strings = in.whole(0, "the string tag count");
    std::string view;
    for (int64_t i = 0; i < strings; ++i) {
        in.required("a string tag");
        if (i == 0) {
            view = std::string(in.line());
            if (view.size() >= 2 && view.front() == '"' && view.back() == '"') view = view.substr(1, view.size() - 2);
        }
    }
    if (r.field_found || (!field.empty() && view != field)) return in.skip_section("$NodeData");
    in.required("the real tag count");
    int64_t reals = in.whole(0, "the real tag count");
    for (int64_t i = 0; i < reals; ++i) in.required("a real tag");
    in.required("the integer tag count");
    int64_t integers = in.whole(0, "the integer tag count");
    int64_t components = 1, values = 0;
    for (int64_t i = 0; i < integers; ++i) {
        in.required("an integer tag");
        if (i == 1) components = in.whole(0, "the component count");
        if (i == 2) values = in.whole(0, "the value count");
    }
    if (components != 1)
        in.fail("view \"" + view + "\" has " + std::to_string(components) + " components, not one size per node");
    for (int64_t i = 0; i < values; ++i) {
        in.required("a node value");
        auto found = r.place.find(in.whole(0, "node-tag value"));
        if (found == r.place.end()) in.fail("the value names a node that is not listed");
        r.mesh.size[found->second] = in.real(1, "node-tag value");
        r.mesh.has_size[found->second] = true;
    }
    r.field_found = true;
    in.required("$EndNodeData");
    if (in.line() != "$EndNodeData") in.fail("expected $EndNodeData");
}

}  // namespace

SizeMesh read_msh_size_field(const std::string& name, const std::string& field) {
    const std::string text = read_whole_file(name);
    Lines in(text, name);
    Reading r;
    bool nodes = false, elements = false;
    while (in.next()) {
        std::string_view section = in.line();
        if (section.empty()) continue;
        if (section == "$MeshFormat") {
            in.required("the format line");
            std::string_view v = in.size() > 0 ? in.word(0) : std::string_view();
            if (v == "2.2") r.version = 2;
            else if (v == "4.1") r.version = 4;
            else in.fail("MSH version " + std::string(v) + " is not read (2.2 and 4.1 are)");
            if (in.whole(1, "version file-type data-size") != 0) in.fail("binary MSH is not read: write it as ASCII");
            in.skip_section(section);
        } else if (section == "$Nodes" && r.version) {
            read_nodes(r, in);
            nodes = true;
        } else if (section == "$Elements" && nodes) {
            read_elements(r, in);
            elements = true;
        } else if (section == "$NodeData" && nodes) {
            read_node_data(r, in, field);
        } else if (section[0] == '$' && r.version) {
            in.skip_section(section);
        } else {
            in.fail(r.version ? "expected a section ($Nodes, $Elements, $NodeData, ...)" : "expected $MeshFormat");
        }
    }
    if (!nodes || !elements) size_file_fault(name, "no $Nodes and $Elements");
    if (!r.field_found)
        size_file_fault(name, field.empty() ? std::string("no $NodeData view of sizes")
                                            : "no $NodeData view named \"" + field + "\"");
    finish_size_mesh(r.mesh, name);
    return std::move(r.mesh);
}
