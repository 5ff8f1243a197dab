/*
 * Walks the link graph line by line, finds each target's row by name or else by folder, then
 * compares links in both directions. Faults add up in input order, and an empty graph gives none.
 */
#include "tests/layering/LinkCheck.h"

#include <algorithm>
#include <set>
#include <sstream>

std::vector<std::string> LinkViolations(const LayerTable& table, std::string_view links) {
  std::vector<std::string> violations;
  std::istringstream in{std::string(links)};
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string target, folder, type;
    // The type is read only to reach the links behind it. A blank line leaves target empty and is
    // skipped, while "core src" fails at the type and is reported.
    if (!(words >> target >> folder >> type)) {
      if (!target.empty()) violations.push_back("a line of the link graph cut short: " + line);
      continue;
    }
    std::vector<std::string> linked;
    for (std::string link; words >> link;) linked.push_back(link);

    const LayerRow* row = table.Named(target);
    // Links go unchecked after a folder mismatch, so a misplaced target yields one text.
    if (row && row->folder != folder) {
      violations.push_back(target + " is defined in " + folder + "/, its row puts it in " +
                           row->folder + "/");
      continue;
    }
    if (!row) {
      // Without a break, the last `*` row would win if a folder had several.
      for (const LayerRow* candidate : table.InFolder(folder))
        if (candidate->name == "*") row = candidate;
    }
    if (!row) {
      violations.push_back(target + " (" + folder + "/) has no row in the layering table");
      continue;
    }

    std::set<std::string> allowed;
    // Optional and conditional links count as allowed too; only the missing-link loop below
    // exempts them.
    for (const LayerLink& link : row->links) allowed.insert(link.name);
    for (const std::string& link : linked) {
      if (link.rfind("$<", 0) == 0)
        violations.push_back(target + " links \"" + link +
                             "\", an expression the layering table cannot check");
      else if (!allowed.count(link))
        violations.push_back(target + " links " + link + ", which its row (line " +
                             std::to_string(row->line) + ") does not list");
    }
    // A `*` row permits links but demands none.
    if (row->name == "*") continue;
    for (const LayerLink& link : row->links) {
      if (link.optional || !link.condition.empty()) continue;
      if (std::find(linked.begin(), linked.end(), link.name) == linked.end())
        violations.push_back(target + " does not link " + link.name + ", which its row (line " +
                             std::to_string(row->line) + ") lists");
    }
  }
  return violations;
}
