#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tests/layering/LayerTable.h"

// Every `#include "..."` of every C++ file under `root` (build trees and hidden folders left
// out) checked against the table. A quoted include is looked for beside the including file,
// then from `root`, as the compiler looks with the one include root. One text a fault: a file in
// no folder of the table, an include that finds no file of the tree, a header its folder may
// not include. Includes of AUTOMOC's generated `.moc` files are not in the tree and pass.
struct IncludeReport {
  std::vector<std::string> files;  // those checked, from `root`, in order
  std::vector<std::string> violations;
};
IncludeReport CheckIncludes(const LayerTable& table, const std::filesystem::path& root);

// The quoted includes of a file's text, in order, whatever stands between `#` and `include`.
std::vector<std::string> QuotedIncludes(const std::string& text);
