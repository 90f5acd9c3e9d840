// The tables of options, parameter keywords and export formats against
// each other, and against the README, the man pages and kirom-batch --help
// that describe them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "io/export_formats.h"
#include "io/parameter_file.h"
#include "kirom/kirom.h"
#include "run/option_table.h"
#include "test_support.h"

namespace {

std::string source_text(const std::string& name) {
    std::ifstream in(std::string(KIROM_SOURCE_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// A man page as its reader sees the words: roff's "\-" is a minus.
std::string man_page(const std::string& name) {
    return std::regex_replace(source_text("man/" + name), std::regex(R"(\\-)"), "-");
}

// The first words of the `spans` in the first column of the README table
// under the heading.
std::set<std::string> readme_first_column(const std::string& heading) {
    std::string readme = source_text("README.md");
    std::size_t at = readme.find("\n## " + heading + "\n");
    EXPECT_NE(at, std::string::npos) << heading;
    std::set<std::string> words;
    std::istringstream lines(readme.substr(at + 1));
    std::string line;
    bool in_table = false;
    int row = 0;
    while (std::getline(lines, line) && !(in_table && line.rfind("|", 0) != 0)) {
        if (line.rfind("|", 0) != 0) continue;
        in_table = true;
        if (++row <= 2) continue;  // the heads and the rule
        std::string cell = line.substr(1, line.find('|', 1) - 1);
        static const std::regex span("`([^` ]+)[^`]*`");
        for (std::sregex_iterator m(cell.begin(), cell.end(), span), end; m != end; ++m) words.insert((*m)[1]);
    }
    return words;
}

bool names_word(const std::string& text, const std::string& word) {
    return std::regex_search(text, std::regex("(^|[^A-Za-z-])" + word + "($|[^A-Za-z-])"));
}

// The keywords of parameter lines.
std::set<std::string> keywords_of(const std::string& lines) {
    std::set<std::string> words;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) words.insert(line.substr(0, line.find(' ')));
    return words;
}

}  // namespace

TEST(OptionTables, EveryKeywordIsInTheReadmeAndTheManPages) {
    std::vector<std::string> keywords = parameter_keywords();
    EXPECT_EQ(readme_first_column("Parameter file"), std::set<std::string>(keywords.begin(), keywords.end()));
    for (const char* page : {"kirom-batch.1", "kirom.1"}) {
        std::string text = man_page(page);
        for (const std::string& k : keywords) EXPECT_TRUE(names_word(text, k)) << page << " does not name " << k;
    }
}

// Every keyword but the input's (Contour, Submesh) is an option's value.
TEST(OptionTables, OptionsStandForEveryOtherKeyword) {
    std::set<std::string> written;
    for (const OptionEntry& e : option_table()) {
        if (const auto* c = std::get_if<ChoiceField>(&e.field)) {
            for (const OptionChoice& choice : c->choices)
                if (*choice.keyword) written.insert(choice.keyword);
        } else if (const auto* b = std::get_if<bool kirom::Options::*>(&e.field); b && e.keyword) {
            kirom::Options o;
            o.**b = !(o.**b);
            EXPECT_EQ(kirom::parameter_lines(o), std::string(e.keyword) + "\n") << e.name;
            written.insert(e.keyword);
        }
    }
    kirom::Options o;
    o.constrained_smoothing = true;
    o.frontal_layers = 1;
    o.mesh_file = "m.inp";
    o.orientation = kirom::Orientation::Landscape;
    o.zoom = true;
    o.code_names = {{1, "a"}};
    o.domain_names = {{1, "b"}};
    std::set<std::string> others = keywords_of(kirom::parameter_lines(o));
    EXPECT_EQ(others, (std::set<std::string>{"CSmooth", "Frontal", "Output", "Landscape", "Zoom", "Name", "Material"}));
    written.insert(others.begin(), others.end());
    written.insert({"Contour", "Submesh"});
    std::vector<std::string> keywords = parameter_keywords();
    EXPECT_EQ(written, std::set<std::string>(keywords.begin(), keywords.end()));
    // Each line is read as the keyword it was written for.
    for (const std::string& k : written) EXPECT_EQ(k.find('\n'), std::string::npos);
}

TEST(OptionTables, EveryCommandLineOptionIsInTheHelpTheManPageAndTheReadme) {
    ScratchDir dir;
    BatchRun help = run_batch(dir.dir(), {"--help"});
    ASSERT_EQ(help.status, 0);
    std::string synopsis = help.out.substr(0, help.out.find("\n\n"));
    std::string page = man_page("kirom-batch.1");
    std::string readme = source_text("README.md");
    for (const kirom::CommandLineOption& o : kirom::command_line_options()) {
        std::string flag = o.flag;
        std::string usage = "[" + flag + (o.argument ? std::string(" ") + o.argument : "") + "]";
        EXPECT_NE(synopsis.find(usage), std::string::npos) << usage;
        std::string first_line = std::string(o.help).substr(0, std::string(o.help).find('\n'));
        EXPECT_NE(help.out.find(first_line), std::string::npos) << flag;
        EXPECT_TRUE(names_word(page, flag)) << "kirom-batch.1 does not describe " << flag;
        EXPECT_TRUE(names_word(readme, flag)) << "the README does not name " << flag;
    }
}

TEST(OptionTables, CommandLineOptionsSetTheirFields) {
    kirom::Options o;
    EXPECT_EQ(kirom::set_command_line_option(o, "-j", "3"), "");
    EXPECT_EQ(kirom::set_command_line_option(o, "--postscript", nullptr), "");
    EXPECT_EQ(kirom::set_command_line_option(o, "--export", "a.vtu"), "");
    EXPECT_EQ(kirom::set_command_line_option(o, "--export-size", nullptr), "");
    EXPECT_EQ(kirom::set_command_line_option(o, "--size-scale", "0.5"), "");
    EXPECT_EQ(kirom::set_command_line_option(o, "--max-elements", "7"), "");
    EXPECT_EQ(o.threads, 3);
    EXPECT_TRUE(o.hardcopy);
    EXPECT_EQ(o.exports, std::vector<std::string>{"a.vtu"});
    EXPECT_TRUE(o.export_sizes);
    EXPECT_EQ(o.size_scale, 0.5);
    EXPECT_EQ(o.max_elements, 7u);
    const struct {
        const char* flag;
        const char* argument;
        const char* fault;
    } wrong[] = {
        {"--size-scale", "0", "--size-scale needs a positive number, not \"0\""},
        {"--size-scale", "inf", "--size-scale needs a positive number, not \"inf\""},
        {"--size-scale", nullptr, "--size-scale needs a factor"},
        {"--export", "a.stl", "--export \"a.stl\" names no known format (.msh, .vtu or .svg)"},
        {"--export", ".msh", "--export \".msh\" names no known format (.msh, .vtu or .svg)"},
        {"--export", nullptr, "--export needs a file name"},
        {"--max-elements", "-1", "--max-elements needs a positive number, not \"-1\""},
        {"--exprot", "a.msh", "unknown option \"--exprot\""},
    };
    for (const auto& w : wrong) EXPECT_EQ(kirom::set_command_line_option(o, w.flag, w.argument), w.fault);
    EXPECT_EQ(o.exports.size(), 1u);
}

TEST(OptionTables, EveryExportFormatIsInTheReadmeAndTheManPage) {
    std::set<std::string> suffixes;
    for (const ExportFormat& f : export_formats()) suffixes.insert(f.suffix);
    EXPECT_EQ(readme_first_column("Exports"), suffixes);
    std::string page = man_page("kirom-batch.1");
    for (const std::string& s : suffixes) EXPECT_NE(page.find("\n.B " + s + "\n"), std::string::npos) << s;
    EXPECT_EQ(export_suffix_list(), ".msh, .vtu or .svg");
    EXPECT_EQ(export_format_of("a.b.vtu")->suffix, std::string(".vtu"));
    EXPECT_EQ(export_format_of(".svg"), nullptr);
    EXPECT_EQ(export_format_of("a.msh.txt"), nullptr);
}
