/*
 * Walks the source tree and holds each C++ file's quoted includes against what the table grants to
 * that file's folder. Paths become slash-separated text relative to the root, the form the table's
 * folders have, so the two can be compared. Grants are worked out once a folder and kept for its
 * later files. Faults are gathered as text rather than thrown, so the check goes on after one.
 */
#include "tests/layering/IncludeCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& file) {
  static const std::set<std::string> kExtensions{".cpp", ".cc", ".cxx", ".h", ".hpp", ".inl"};
  return kExtensions.count(file.extension().string()) != 0;
}

// Build trees (a CMake cache, or the presets' build/ folder) and hidden folders such as .git.
bool Skipped(const fs::path& folder, const fs::path& root) {
  const std::string name = folder.filename().string();
  if (!name.empty() && name[0] == '.') return true;
  // Only a build folder directly under the root is left out by its name; one deeper down is read
  // unless it holds a CMakeCache.txt.
  if (folder.parent_path() == root && name == "build") return true;
  return fs::exists(folder / "CMakeCache.txt");
}

std::string Relative(const fs::path& file, const fs::path& root) {
  return file.lexically_relative(root).generic_string();
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<std::string> QuotedIncludes(const std::string& text) {
  static const std::regex kInclude(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)")re");
  std::vector<std::string> includes;
  std::istringstream in(text);
  std::smatch match;
  // Going line by line makes ^ the start of a line, so an include behind // does not match.
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, match, kInclude)) includes.push_back(match[1]);
  return includes;
}

IncludeReport CheckIncludes(const LayerTable& table, const fs::path& rootIn) {
  const fs::path root = fs::absolute(rootIn).lexically_normal();
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory()) {
      if (Skipped(it->path(), root)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsSource(it->path())) files.push_back(it->path());
  }
  // Directory iteration has no set order; sorting keeps the reports alike from run to run.
  std::sort(files.begin(), files.end());

  IncludeReport report;
  std::vector<std::string>& violations = report.violations;
  std::map<std::string, IncludeGrants> grantsByFolder;
  for (const fs::path& file : files) {
    const std::string name = Relative(file, root);
    report.files.push_back(name);
    const std::string folder = table.FolderOf(name);
    if (folder.empty()) {
      violations.push_back(name + " lies in no folder of the layering table");
      continue;
    }
    if (!grantsByFolder.count(folder)) grantsByFolder[folder] = GrantsOf(table, folder);
    const IncludeGrants& grants = grantsByFolder[folder];

    for (const std::string& include : QuotedIncludes(ReadAll(file))) {
      // Folding the .. parts away lets the test for ../ below work: ../../outside.h included by
      // source/top/A.cpp becomes a path beside source, which reads ../outside.h from the root.
      const fs::path beside = (file.parent_path() / include).lexically_normal();
      const fs::path fromRoot = (root / include).lexically_normal();
      fs::path found;
      if (fs::is_regular_file(beside)) {
        found = beside;
      } else if (fs::is_regular_file(fromRoot)) {
        found = fromRoot;
      } else {
        // Asked only after both lookups fail, so a .moc file that is in the tree is judged like
        // another header.
        if (fs::path(include).extension() == ".moc") continue;
        violations.push_back(name + " includes \"" + include + "\", which is no file of the tree");
        continue;
      }
      const std::string header = Relative(found, root);
      if (header.rfind("../", 0) == 0) {
        violations.push_back(name + " includes \"" + include + "\", outside the source folder");
        continue;
      }
      const std::string headerFolder = table.FolderOf(header);
      if (headerFolder == folder) continue;
      const auto grant = grants.find(headerFolder);
      // Named headers are kept without their folder: low/Open.h in folder low is looked up as
      // Open.h, the + 1 skipping the slash.
      if (grant != grants.end() &&
          (grant->second.all ||
           grant->second.only.count(header.substr(headerFolder.size() + 1)) != 0))
        continue;
      std::string rows;
      for (const LayerRow* row : table.InFolder(folder))
        rows += (rows.empty() ? "" : ", ") + row->name;
      violations.push_back(name + " includes \"" + include + "\" of " +
                           (headerFolder.empty() ? std::string("no folder of the table")
                                                 : headerFolder + "/") +
                           ", which the row of " + folder + "/ (" + rows + ") may not use");
    }
  }
  return report;
}
