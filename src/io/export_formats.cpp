// The table of export formats by suffix.
#include "io/export_formats.h"

#include "io/export_parts.h"

static const ExportFormat formats[] = {
    {".msh", write_msh},
    {".vtu", write_vtu},
    {".svg", write_svg},
};

std::span<const ExportFormat> export_formats() { return formats; }

const ExportFormat* export_format_of(std::string_view name) {
    for (const ExportFormat& f : formats) {
        std::string_view suffix = f.suffix;
        if (name.size() > suffix.size() && name.ends_with(suffix)) return &f;
    }
    return nullptr;
}

std::string export_suffix_list() {
    std::string text;
    for (std::size_t i = 0; i < std::size(formats); ++i)
        text += (i == 0 ? "" : i + 1 < std::size(formats) ? ", " : " or ") + std::string(formats[i].suffix);
    return text;
}
