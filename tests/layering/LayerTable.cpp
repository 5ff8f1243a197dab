/*
 * Turns the text of the layering table into rows and answers questions from them: which folder
 * holds a path, what a folder may include, where rows contradict each other. Parsing stops with an
 * exception at the first malformed row, while faults between rows are left to TableProblems, which
 * lists them. Named and InFolder return pointers into the rows, so the table must outlive them and
 * stay unchanged while they are used.
 */
#include "tests/layering/LayerTable.h"

#include <functional>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Takes a link apart from its right end: the condition, then the ?, then the header list, until
// the name is left. So ? must stand before @. From low(A.h,B.h)?@WIN32 come WIN32, optional, the
// two headers and low.
LayerLink ParseLink(const std::string& word, int line) {
  const auto fail = [&](const std::string& why) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + why + ": \"" + word + "\"");
  };
  LayerLink link;
  std::string rest = word;
  if (const auto at = rest.find('@'); at != std::string::npos) {
    link.condition = rest.substr(at + 1);
    rest.resize(at);
    if (link.condition.empty()) fail("no variable after @");
  }
  if (!rest.empty() && rest.back() == '?') {
    link.optional = true;
    rest.pop_back();
  }
  if (const auto open = rest.find('('); open != std::string::npos) {
    // Must come before the list is cut out: for c( the length would be 2 - 1 - 2, which wraps
    // round in an unsigned type.
    if (rest.back() != ')') fail("a list of headers must end with )");
    std::string list = rest.substr(open + 1, rest.size() - open - 2);
    rest.resize(open);
    std::istringstream in(list);
    for (std::string header; std::getline(in, header, ',');) {
      if (header.empty()) fail("an empty header name");
      link.headers.push_back(header);
    }
    // Refused because a link without headers means all of them, so () would open the whole folder.
    if (link.headers.empty()) fail("an empty list of headers");
  }
  if (rest.empty()) fail("a link without a name");
  link.name = rest;
  return link;
}

bool Ours(const LayerLink& link) { return link.name.rfind("ascentor", 0) == 0; }

}  // namespace

const LayerRow* LayerTable::Named(std::string_view name) const {
  // Several rows may be called *, one a folder, so that name finds none of them.
  for (const LayerRow& row : rows)
    if (row.name != "*" && row.name == name) return &row;
  return nullptr;
}

std::vector<const LayerRow*> LayerTable::InFolder(std::string_view folder) const {
  std::vector<const LayerRow*> found;
  for (const LayerRow& row : rows)
    if (row.folder == folder) found.push_back(&row);
  return found;
}

std::string LayerTable::FolderOf(std::string_view path) const {
  std::string best;
  bool found = false;
  for (const LayerRow& row : rows) {
    const std::string_view folder = row.folder;
    // The slash after the prefix keeps engine/glass/Pane.h out of engine/gl.
    const bool holds = path == folder || (path.size() > folder.size() &&
                                          path.substr(0, folder.size()) == folder &&
                                          path[folder.size()] == '/');
    if (holds && (!found || folder.size() > best.size())) {
      best = row.folder;
      found = true;
    }
  }
  return best;
}

LayerTable ParseLayerTable(std::string_view text) {
  LayerTable table;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so messages give the line of the text.
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words.size() < 2)
      throw std::runtime_error("line " + std::to_string(number) + ": the row \"" + words[0] +
                               "\" names no folder");
    LayerRow row;
    row.name = words[0];
    row.folder = words[1];
    row.line = number;
    for (std::size_t i = 2; i < words.size(); ++i) row.links.push_back(ParseLink(words[i], number));
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::vector<std::string> TableProblems(const LayerTable& table) {
  std::vector<std::string> problems;
  std::set<std::string> names;
  std::set<std::string> programFolders;
  for (const LayerRow& row : table.rows) {
    const std::string where = "line " + std::to_string(row.line) + ": ";
    if (row.name == "*") {
      if (!programFolders.insert(row.folder).second)
        problems.push_back(where + "a second * row for " + row.folder);
    } else if (!names.insert(row.name).second) {
      problems.push_back(where + "a second row named " + row.name);
    }
    for (const LayerLink& link : row.links)
      if (Ours(link) && !table.Named(link.name))
        problems.push_back(where + row.name + " may link " + link.name + ", which has no row");
  }

  // A circle of links: each row is walked once, depth first; a row met again while its own walk
  // is still open closes a circle.
  std::map<std::string, int> state;  // 1 while walked, 2 when done
  std::vector<std::string> path;
  std::function<void(const LayerRow&)> walk = [&](const LayerRow& row) {
    state[row.name] = 1;
    path.push_back(row.name);
    for (const LayerLink& link : row.links) {
      const LayerRow* next = table.Named(link.name);
      if (!next) continue;
      if (state[next->name] == 1) {
        std::string circle;
        bool in = false;
        // The path holds the rows still being walked, so the circle is its tail from the row met
        // again: with x, a, b, c on it and a link from c to a, the text is a -> b -> c -> a,
        // without x.
        for (const std::string& name : path) {
          in = in || name == next->name;
          if (in) circle += name + " -> ";
        }
        problems.push_back("links in a circle: " + circle + next->name);
      } else if (state[next->name] == 0) {
        walk(*next);
      }
    }
    path.pop_back();
    // A row marked done is not walked again, so two rows that link the same third one make no
    // circle.
    state[row.name] = 2;
  };
  for (const LayerRow& row : table.rows)
    if (row.name != "*" && state[row.name] == 0) walk(row);
  return problems;
}

// A full link opens the linked folder and whatever that row's own links grant; a link with named
// headers opens just these and passes nothing on. If top links mid and mid links low(Open.h), top
// gets all of mid and only Open.h of low.
IncludeGrants GrantsOf(const LayerTable& table, std::string_view folder) {
  IncludeGrants grants;
  std::set<std::string> walked;
  std::function<void(const LayerRow&)> grantLinks = [&](const LayerRow& row) {
    for (const LayerLink& link : row.links) {
      const LayerRow* linked = table.Named(link.name);
      if (!linked) continue;  // an outside library: its headers are not ours
      HeaderGrant& grant = grants[linked->folder];
      if (!link.headers.empty()) {
        grant.only.insert(link.headers.begin(), link.headers.end());
        continue;
      }
      grant.all = true;
      // Following each row once also ends the walk when links form a circle.
      if (walked.insert(linked->name).second) grantLinks(*linked);
    }
  };
  for (const LayerRow* row : table.InFolder(folder)) grantLinks(*row);
  // Links can lead back to the folder itself, through a circle or a second target in it.
  grants.erase(std::string(folder));
  return grants;
}

std::string LayerTableMarkdown(const LayerTable& table) {
  std::string text = "| target | folder | may link |\n|---|---|---|\n";
  for (const LayerRow& row : table.rows) {
    if (row.name == "*") continue;
    std::string links;
    for (const LayerLink& link : row.links) {
      if (!links.empty()) links += ' ';
      links += link.name;
      if (!link.headers.empty()) {
        links += '(';
        for (std::size_t i = 0; i < link.headers.size(); ++i)
          links += (i ? "," : "") + link.headers[i];
        links += ')';
      }
      // The parts follow the order in which ParseLink expects them, so a link reads here as it
      // does in the table.
      if (link.optional) links += '?';
      if (!link.condition.empty()) links += '@' + link.condition;
    }
    text += "| " + row.name + " | " + row.folder + " | " + links + " |\n";
  }
  return text;
}
