// The options of kirom.mesh: the fields of the table of options, each read
// from Python by its type.
#pragma once
#include <pybind11/pybind11.h>

#include <string>

#include "kirom/kirom.h"

namespace py = pybind11;

// The options dict as kirom::Options; an unknown key or a value of the
// wrong type or value raises, naming the key.
kirom::Options options_of(const py::dict& options);

// One line per option: name, default and what it does, for help(kirom.mesh).
std::string options_help();
