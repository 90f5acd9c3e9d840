// A size field from a VTK XML unstructured grid (.vtu): ASCII, inline
// binary or appended (raw or base64) arrays, uncompressed, either byte
// order; triangles and quadrilaterals (quadratic ones by their corners),
// vertices and lines skipped; the point-data array named `size`, or the
// only one, or the one named. The XML is read with pugixml; the appended
// raw bytes, which are no XML, are cut out before and read here.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "io/number_format.h"
#include "io/size_mesh.h"

namespace {

struct Source {
    const std::string& name;
    bool big_endian;
    bool header_64;          // header_type="UInt64"
    std::string appended;    // the bytes after the '_' of AppendedData
    bool appended_base64;
};

[[noreturn]] void fail(const Source& s, const std::string& what) { size_file_fault(s.name, what); }

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes base64 in quanta of four characters, so that blocks encoded one
// after the other (a header, then its data, each padded) decode as one.
std::string from_base64(const Source& s, std::string_view text) {
    std::string out;
    int quantum[4];
    int got = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            // Padding ends a quantum: it cannot be the whole of one.
            if (got == 0) fail(s, "a binary array that is not base64");
            quantum[got++] = 0;
            padding += 1;
        } else {
            int v = base64_value(c);
            if (v < 0 || padding > 0) fail(s, "a binary array that is not base64");
            quantum[got++] = v;
        }
        if (got == 4) {
            const uint32_t bits = static_cast<uint32_t>(quantum[0] << 18 | quantum[1] << 12 | quantum[2] << 6 | quantum[3]);
            const char bytes[3] = {static_cast<char>(bits >> 16), static_cast<char>(bits >> 8), static_cast<char>(bits)};
            out.append(bytes, static_cast<std::size_t>(3 - padding));
            got = 0;
            padding = 0;
        }
    }
    if (got != 0) fail(s, "a binary array that is not base64");
    return out;
}

struct Type {
    int bytes;
    bool real;
    bool is_signed;
};

Type type_of(const Source& s, const char* name) {
    static const std::pair<const char*, Type> types[] = {
        {"Int8", {1, false, true}},    {"UInt8", {1, false, false}},  {"Int16", {2, false, true}},
        {"UInt16", {2, false, false}}, {"Int32", {4, false, true}},   {"UInt32", {4, false, false}},
        {"Int64", {8, false, true}},   {"UInt64", {8, false, false}}, {"Float32", {4, true, true}},
        {"Float64", {8, true, true}},
    };
    for (const auto& [n, t] : types)
        if (std::strcmp(n, name) == 0) return t;
    fail(s, std::string("a data array of type \"") + name + "\"");
}

double value_at(const Source& s, const Type& t, const char* p) {
    unsigned char b[8];
    std::memcpy(b, p, static_cast<std::size_t>(t.bytes));
    if (s.big_endian) std::reverse(b, b + t.bytes);
    if (t.real) {
        if (t.bytes == 4) {
            float f;
            std::memcpy(&f, b, 4);
            return f;
        }
        double d;
        std::memcpy(&d, b, 8);
        return d;
    }
    uint64_t u = 0;
    std::memcpy(&u, b, static_cast<std::size_t>(t.bytes));  // little-endian host
    if (t.is_signed && t.bytes < 8 && (u >> (8 * t.bytes - 1)) & 1) u |= ~uint64_t{0} << (8 * t.bytes);
    return t.is_signed ? static_cast<double>(static_cast<int64_t>(u)) : static_cast<double>(u);
}

// A binary block: its byte count header, then the bytes.
std::vector<double> block_values(const Source& s, const Type& t, std::string_view bytes, std::size_t count) {
    const std::size_t header = s.header_64 ? 8 : 4;
    if (bytes.size() < header) fail(s, "a binary array shorter than its header");
    Type header_type{static_cast<int>(header), false, false};
    const double stated = value_at(s, header_type, bytes.data());
    if (count > (bytes.size() - header) / static_cast<std::size_t>(t.bytes)) fail(s, "a binary array shorter than its values");
    const std::size_t need = count * static_cast<std::size_t>(t.bytes);
    if (stated < static_cast<double>(need)) fail(s, "a binary array shorter than its values");
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = value_at(s, t, bytes.data() + header + i * static_cast<std::size_t>(t.bytes));
    return out;
}

// The values of a DataArray, count of them.
std::vector<double> array_values(const Source& s, const pugi::xml_node& a, std::size_t count) {
    const Type t = type_of(s, a.attribute("type").as_string());
    const std::string format = a.attribute("format").as_string();
    if (format == "ascii") {
        std::vector<double> out;
        const char* p = a.text().get();
        char* end = nullptr;
        while (out.size() < count) {
            double v = std::strtod(p, &end);
            if (end == p) fail(s, std::string("an ASCII array \"") + a.attribute("Name").as_string() + "\" shorter than its values");
            out.push_back(v);
            p = end;
        }
        return out;
    }
    if (format == "binary") return block_values(s, t, from_base64(s, a.text().get()), count);
    if (format == "appended") {
        const auto offset = static_cast<std::size_t>(a.attribute("offset").as_ullong());
        if (offset > s.appended.size()) fail(s, "an appended array beyond the data");
        if (!s.appended_base64) return block_values(s, t, std::string_view(s.appended).substr(offset), count);
        // Base64: the header is decoded alone first, then header and data.
        const std::size_t header_chars = s.header_64 ? 12 : 8;
        std::string head = from_base64(s, std::string_view(s.appended).substr(offset, header_chars));
        Type header_type{static_cast<int>(s.header_64 ? 8 : 4), false, false};
        if (head.size() < static_cast<std::size_t>(header_type.bytes)) fail(s, "an appended array shorter than its header");
        // A byte count beyond what the data could hold is cut to it: the
        // values it lacks are found missing below.
        const double stated = value_at(s, header_type, head.data());
        const std::size_t room = s.appended.size() / 4 * 3;
        const std::size_t bytes = stated < static_cast<double>(room) ? static_cast<std::size_t>(stated) : room;
        const std::size_t data_chars = (bytes + 2) / 3 * 4;
        std::string data = from_base64(s, std::string_view(s.appended).substr(offset + header_chars, data_chars));
        return block_values(s, t, head.substr(0, static_cast<std::size_t>(header_type.bytes)) + data, count);
    }
    fail(s, "a data array of format \"" + format + "\"");
}

pugi::xml_node named_array(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node a : parent.children("DataArray"))
        if (std::strcmp(a.attribute("Name").as_string(), name) == 0) return a;
    return {};
}

pugi::xml_node size_array(const Source& s, const pugi::xml_node& point_data, const std::string& field) {
    if (!field.empty()) {
        pugi::xml_node a = named_array(point_data, field.c_str());
        if (!a) fail(s, "no point-data array named \"" + field + "\"");
        return a;
    }
    if (pugi::xml_node a = named_array(point_data, "size")) return a;
    std::vector<pugi::xml_node> all;
    for (pugi::xml_node a : point_data.children("DataArray")) all.push_back(a);
    if (all.size() != 1) fail(s, "no point-data array named \"size\", and not one array alone");
    return all[0];
}

// Values whose whole part a count or a cell type can take (not a number,
// or beyond, is no count and no type).
bool countable(double v) { return v > -1 && v < 18446744073709551616.0; }
bool type_like(double v) { return v > -2147483649.0 && v < 2147483648.0; }

// Corners kept of a VTK cell type; 0 for vertices and lines, -1 for others.
int surface_corners(int type) {
    switch (type) {
        case 5: case 22: case 34: return 3;   // triangle, quadratic, biquadratic triangle
        case 9: case 23: case 28: return 4;   // quad, quadratic, biquadratic quad
        case 1: case 2: case 3: case 4: case 21: case 35: return 0;
        default: return -1;
    }
}

}  // namespace

SizeMesh read_vtu_size_field(const std::string& name, const std::string& field) {
    std::string text = read_whole_file(name);
    Source s{name, false, false, {}, false};
    // The appended data is cut out of the text: raw bytes are no XML.
    std::size_t appended = text.find("<AppendedData");
    if (appended != std::string::npos) {
        std::size_t open_end = text.find('>', appended);
        std::size_t mark = open_end == std::string::npos ? open_end : text.find('_', open_end);
        std::size_t close = text.rfind("</AppendedData>");
        if (mark == std::string::npos || close == std::string::npos || close < mark) fail(s, "appended data without its _ or end");
        s.appended = text.substr(mark + 1, close - mark - 1);
        s.appended_base64 = text.substr(appended, open_end - appended).find("base64") != std::string::npos;
        text.erase(mark + 1, close - mark - 1);
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) fail(s, std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset));
    pugi::xml_node file = doc.child("VTKFile");
    if (!file || std::strcmp(file.attribute("type").as_string(), "UnstructuredGrid") != 0)
        fail(s, "not a VTK XML unstructured grid");
    if (file.attribute("compressor")) fail(s, "compressed arrays are not read: write them uncompressed");
    s.big_endian = std::strcmp(file.attribute("byte_order").as_string("LittleEndian"), "BigEndian") == 0;
    s.header_64 = std::strcmp(file.attribute("header_type").as_string("UInt32"), "UInt64") == 0;
    pugi::xml_node piece = file.child("UnstructuredGrid").child("Piece");
    if (!piece) fail(s, "no Piece");
    if (piece.next_sibling("Piece")) fail(s, "more than one Piece");
    const auto points = static_cast<std::size_t>(piece.attribute("NumberOfPoints").as_ullong());
    const auto cells = static_cast<std::size_t>(piece.attribute("NumberOfCells").as_ullong());

    pugi::xml_node coords = piece.child("Points").child("DataArray");
    if (!coords) fail(s, "no Points");
    const int dims = coords.attribute("NumberOfComponents").as_int(3);
    if (dims < 2) fail(s, "points of fewer than two coordinates");
    std::vector<double> xyz = array_values(s, coords, points * static_cast<std::size_t>(dims));
    pugi::xml_node sizes = size_array(s, piece.child("PointData"), field);
    if (sizes.attribute("NumberOfComponents").as_int(1) != 1)
        fail(s, std::string("point-data array \"") + sizes.attribute("Name").as_string() + "\" has more than one component");
    std::vector<double> size = array_values(s, sizes, points);

    SizeMesh m;
    for (std::size_t i = 0; i < points; ++i) {
        m.x.push_back(xyz[i * static_cast<std::size_t>(dims)]);
        m.y.push_back(xyz[i * static_cast<std::size_t>(dims) + 1]);
        m.size.push_back(size[i]);
        m.has_size.push_back(true);
        m.tag.push_back(static_cast<int64_t>(i));
    }
    pugi::xml_node c = piece.child("Cells");
    pugi::xml_node types_array = named_array(c, "types"), offsets_array = named_array(c, "offsets");
    pugi::xml_node connectivity_array = named_array(c, "connectivity");
    if (!types_array || !offsets_array || !connectivity_array) fail(s, "Cells without connectivity, offsets and types");
    std::vector<double> types = array_values(s, types_array, cells);
    std::vector<double> offsets = array_values(s, offsets_array, cells);
    if (cells && !countable(offsets.back())) fail(s, "cell " + std::to_string(cells - 1) + ": offsets out of order");
    const auto total = static_cast<std::size_t>(cells ? offsets.back() : 0);
    std::vector<double> connectivity = array_values(s, connectivity_array, total);
    std::size_t start = 0;
    for (std::size_t k = 0; k < cells; ++k) {
        if (!countable(offsets[k])) fail(s, "cell " + std::to_string(k) + ": offsets out of order");
        const auto end = static_cast<std::size_t>(offsets[k]);
        const bool typed = type_like(types[k]);
        const int corners = typed ? surface_corners(static_cast<int>(types[k])) : -1;
        if (corners < 0)
            fail(s, "cell " + std::to_string(k) + " of type " +
                        (typed ? std::to_string(static_cast<int>(types[k])) : shortest_text(types[k])) +
                        " is not a triangle or a quadrilateral");
        if (end < start + static_cast<std::size_t>(corners) || end > total) fail(s, "cell " + std::to_string(k) + ": offsets out of order");
        uint32_t corner[4];
        for (int j = 0; j < corners; ++j) {
            const double p = connectivity[start + static_cast<std::size_t>(j)];
            if (!(p >= 0) || p >= static_cast<double>(points)) fail(s, "cell " + std::to_string(k) + " names a point that is not there");
            corner[j] = static_cast<uint32_t>(p);
            for (int i = 0; i < j; ++i)
                if (corner[i] == corner[j]) fail(s, "cell " + std::to_string(k) + " has a point twice");
        }
        if (corners > 0) add_surface_cell(m, corner, corners);
        start = end;
    }
    finish_size_mesh(m, name);
    return m;
}
