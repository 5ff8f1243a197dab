#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The layering table as cmake/Layers.txt writes it: one row a target, or `*` for every program
// of a folder, with what it may link.
struct LayerLink {
  std::string name;                  // a target of ours (a row's name) or an outside one
  std::vector<std::string> headers;  // `name(A.h,B.h)`: only these may be included; empty: all
  bool optional = false;             // `name?`: linked when the target is part of the build
  std::string condition;             // `name@WIN32`: linked when that variable is true
};

struct LayerRow {
  std::string name;    // the target, or "*"
  std::string folder;  // from the source folder, with "/" between names
  std::vector<LayerLink> links;
  int line = 0;
};

struct LayerTable {
  std::vector<LayerRow> rows;

  const LayerRow* Named(std::string_view name) const;
  std::vector<const LayerRow*> InFolder(std::string_view folder) const;
  // The row folder that holds a path (a file's or a folder's): the longest one that is the path
  // or a folder above it. Empty when none does.
  std::string FolderOf(std::string_view path) const;
};

// Throws std::runtime_error naming the line for a row without a folder or a malformed link.
LayerTable ParseLayerTable(std::string_view text);

// What the table itself gets wrong: a name given to two rows, two `*` rows for one folder, a
// link of ours (ascentor_...) that names no row, links that go round in a circle.
std::vector<std::string> TableProblems(const LayerTable& table);

// What the code of one folder may include, by the folder the headers lie in: all of them, or
// only the files named. A folder may include its own headers; they are not listed.
struct HeaderGrant {
  bool all = false;
  std::set<std::string> only;
};
using IncludeGrants = std::map<std::string, HeaderGrant>;
IncludeGrants GrantsOf(const LayerTable& table, std::string_view folder);

// The named rows as the README shows them: a Markdown table, one line a row.
std::string LayerTableMarkdown(const LayerTable& table);
