#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tests/layering/LayerTable.h"

// The link graph as the configure step writes it (cmake/Layers.cmake), one target a line:
//   <target> <folder> <type> <link>...
// checked against the table. A target of a named row must be defined in that row's folder, link
// only what the row lists and every link the row lists without `?` or `@`; any other target may
// link only what its folder's `*` row lists. One text a fault.
std::vector<std::string> LinkViolations(const LayerTable& table, std::string_view links);
