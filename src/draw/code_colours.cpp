// The colour and the label of each boundary code.
#include "draw/code_colours.h"

#include "base/settings.h"

namespace {

constexpr int COUNT = 8;
constexpr CodeColour COLOURS[COUNT] = {
    {0.839f, 0.153f, 0.157f, "#d62728"},  // red
    {0.122f, 0.467f, 0.706f, "#1f77b4"},  // blue
    {0.173f, 0.627f, 0.173f, "#2ca02c"},  // green
    {0.580f, 0.404f, 0.741f, "#9467bd"},  // purple
    {1.000f, 0.498f, 0.055f, "#ff7f0e"},  // orange
    {0.090f, 0.745f, 0.812f, "#17becf"},  // cyan
    {0.890f, 0.467f, 0.761f, "#e377c2"},  // pink
    {0.549f, 0.337f, 0.294f, "#8c564b"},  // brown
};

}  // namespace

const CodeColour& code_colour(uint32_t c) { return COLOURS[(c - 1) % COUNT]; }

std::string code_label(uint32_t c) {
    auto found = settings.code_names.find(c);
    return found != settings.code_names.end() ? found->second : "code " + std::to_string(c);
}
