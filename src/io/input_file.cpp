// The parameter file's name and the opening of the files it names.
#include "io/input_file.h"

#include "base/error.h"

std::string parameter_file = "TestMesh.par";

void report_cannot_open(const std::string& name) {
    report_error(Message::FileNotFound, "  cannot open \"" + name + "\"");
}

// The parameter file's folder with its trailing '/', empty for the current one.
static std::string parameter_folder() {
    std::size_t slash = parameter_file.rfind('/');
    return slash == std::string::npos ? std::string() : parameter_file.substr(0, slash + 1);
}

std::FILE* open_input_file(const std::string& name) {
    if (std::FILE* file = std::fopen(name.c_str(), "r")) return file;
    std::string folder = parameter_folder();
    if (!name.empty() && name[0] != '/' && !folder.empty()) {
        if (std::FILE* file = std::fopen((folder + name).c_str(), "r")) return file;
    }
    report_cannot_open(name);
}
