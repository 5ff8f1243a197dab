#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "app/session/Script.h"

// Reads the script a command was given: a file, "-" for `standardInput`, or none (an empty
// script). A script that cannot be opened or read, or is malformed, is written to `err` as
// "ascentor-sim: <where>: <why>" and the result is empty.
std::optional<Script> LoadScript(const std::optional<std::string>& path,
                                 std::istream& standardInput, std::ostream& err);
