#pragma once

// What `ascentor-sim --help` prints.
#include <string>

const std::string& SimHelpText();
