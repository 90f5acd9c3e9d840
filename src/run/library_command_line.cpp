// kirom-batch's command-line options from the table of options, and the
// programs' signal handling, through the library's header.
#include <string>

#include "base/unfinished_files.h"
#include "kirom/kirom.h"
#include "run/option_table.h"

namespace kirom {

std::vector<CommandLineOption> command_line_options() {
    std::vector<CommandLineOption> options;
    for (const OptionEntry& e : option_table())
        if (e.command.flag) options.push_back({e.command.flag, e.command.argument, e.command.help});
    return options;
}

std::string set_command_line_option(Options& options, const std::string& flag, const char* argument) {
    for (const OptionEntry& e : option_table()) {
        const CommandFlag& c = e.command;
        if (!c.flag || flag != c.flag) continue;
        if (c.argument && !argument) return flag + " needs " + c.needs;
        std::string fault = c.set(options, argument);
        return fault.empty() ? fault : flag + " " + fault;
    }
    return "unknown option \"" + flag + "\"";
}

void remove_unfinished_files_on_signals() { ::remove_unfinished_files_on_signals(); }

}  // namespace kirom
