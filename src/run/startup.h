// The programs' start-up: the prompt for the parameter file and the banner.
#pragma once
#include <string>

// Banner, parameter file name (prompted for without an argument; "help"
// ends the program with status 0) and the default stages. Returns the name,
// which the run's parameter file also keeps.
std::string startup(int argc, char** argv, bool banner = true);
