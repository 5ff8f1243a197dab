/*
 * Works out where to look for textures by editing path text alone, without asking the file system.
 * TextureFoldersOf takes leading `..` steps off the program's folder with Parent, then adds what
 * is left with Join. RootLength keeps Parent from cutting into the root.
 */
#include "app/UserFolders.h"

#include <string_view>

namespace {
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
#else
constexpr std::string_view kSeparators = "/";
#endif

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

// Where the folder's own name begins: past the root ("/", "C:\", "C:") that has no parent.
std::size_t RootLength(const std::string& folder) {
#ifdef _WIN32
  // "C:\x" has a root of 3 characters, "C:x" one of 2.
  if (folder.size() >= 2 && folder[1] == ':')
    return folder.size() >= 3 && IsSeparator(folder[2]) ? 3 : 2;
#endif
  return !folder.empty() && IsSeparator(folder[0]) ? 1 : 0;
}

// One `..` step: the folder holding `folder`; a root is its own parent.
std::string Parent(std::string folder) {
  // The loops drop trailing separators, the name, then the separators before it: "/usr/bin/"
  // becomes "/usr/bin", "/usr/", "/usr".
  const std::size_t root = RootLength(folder);
  while (folder.size() > root && IsSeparator(folder.back())) folder.pop_back();
  while (folder.size() > root && !IsSeparator(folder.back())) folder.pop_back();
  while (folder.size() > root && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (name.empty()) return folder;
#ifdef _WIN32
  constexpr const char* kSeparator = "\\";
#else
  constexpr const char* kSeparator = "/";
#endif
  // A root already ends in a separator, so "/" and "share" give "/share", not "//share".
  return folder + (IsSeparator(folder.back()) ? "" : kSeparator) + std::string(name);
}
}  // namespace

std::vector<std::string> TextureFoldersOf(const std::string& programFolder,
                                          const std::string& installed) {
  // An unknown program folder still yields one entry, the empty path.
  if (programFolder.empty()) return {programFolder};
  std::string folder = programFolder;
  std::string_view rest = installed;
  // With "/usr/bin" and "../share/ascentor", one step leaves "/usr" and "share/ascentor". Only
  // leading `..` steps are resolved; a name such as "..data" ends the loop.
  for (;;) {
    while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
    if (rest == "..") {
      folder = Parent(folder);
      rest = {};
    } else if (rest.size() > 2 && rest.substr(0, 2) == ".." && IsSeparator(rest[2])) {
      folder = Parent(folder);
      rest.remove_prefix(3);
    } else {
      break;
    }
  }
  std::string place = Join(folder, rest);
#ifdef _WIN32
  // Starts after the folder, so only the joined part is changed.
  for (std::size_t at = folder.size(); at < place.size(); ++at)
    if (place[at] == '/') place[at] = '\\';
#endif
  // An empty `installed`, for one, leads back to the program's folder, which is then listed once.
  if (place == programFolder) return {programFolder};
  return {place, programFolder};
}
