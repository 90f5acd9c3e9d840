#include "case_targets.h"

#include <fstream>
#include <sstream>

namespace {

std::string example(const char* name) {
    std::ifstream in(std::string(KIROM_SOURCE_DIR "/examples/") + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& plate() {
    static const std::string text = example("nodes_on_submesh.dat");
    return text;
}

const std::string& plate_submesh() {
    static const std::string text = example("nodes_on_submesh.sub");
    return text;
}

CaseFiles split(const std::string& bytes) {
    std::string part[3];
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        // For "A\n%%\nB\n%%\nC" the first match is at 1: part 0 is "A\n" and the search resumes at
        // 5. A missing separator leaves the later parts empty.
        size_t at = i < 2 ? bytes.find("\n%%\n", from) : std::string::npos;
        if (at == std::string::npos) {
            part[i] = bytes.substr(from);
            break;
        }
        part[i] = bytes.substr(from, at + 1 - from);
        from = at + 4;
    }
    return CaseFiles{part[0], part[1], part[2]};
}

}  // namespace

CaseFiles case_for_target(const std::string& target, const std::string& bytes) {
    if (target == "parameters") return CaseFiles{bytes, plate(), plate_submesh()};
    if (target == "contour") return CaseFiles{"Contour c.dat\nNoDraw\nStatistics\nOutput m.msh\n", bytes, ""};
    if (target == "submesh")
        return CaseFiles{"Contour c.dat\nSubmesh s.sub\nNoDraw\nOutput m.msh\n", plate(), bytes};
    if (target == "msh" || target == "vtu")
        return CaseFiles{"Contour c.dat\nSubmesh s." + target + " size\nNoDraw\nOutput m.msh\n", plate(), bytes};
    if (target == "pipeline") return split(bytes);
    return CaseFiles{};
}

const std::vector<std::string>& fuzz_targets() {
    static const std::vector<std::string> names{"parameters", "contour", "submesh", "msh", "vtu", "pipeline"};
    return names;
}
