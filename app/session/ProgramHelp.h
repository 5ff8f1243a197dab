#pragma once

// What `ascentor --help` prints.
#include <string>

const std::string& ProgramHelpText();
