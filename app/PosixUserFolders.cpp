#include "app/UserFolders.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace {
std::string FolderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

#ifndef __APPLE__
// The value of `XDG_PICTURES_DIR="..."` as xdg-user-dirs writes it: shell quoting with
// backslash escapes, a path that is absolute or starts with $HOME. Empty when the line is not
// of that form, which xdg-user-dirs says to ignore.
std::string PicturesDirOf(const std::string& line, const std::string& home) {
  static const std::string kKey = "XDG_PICTURES_DIR=";
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, kKey.size(), kKey) != 0) return {};
  at += kKey.size();
  if (at >= line.size() || line[at] != '"') return {};
  std::string value;
  for (++at; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    value += line[at];
  }
  if (at >= line.size()) return {};  // no closing quote
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
    return home + value.substr(5);
  return !value.empty() && value[0] == '/' ? value : std::string();
}
#endif
}  // namespace

std::string ProgramFolder() {
#ifdef __APPLE__
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> path(size + 1, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) return {};
  char resolved[PATH_MAX];
  return realpath(path.data(), resolved) ? FolderOf(resolved) : FolderOf(path.data());
#else
  // The kernel's own record of the program file, links resolved (Linux; other systems that
  // keep /proc the same way).
  std::vector<char> path(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (std::size_t(n) < path.size()) return FolderOf(std::string(path.data(), std::size_t(n)));
    path.resize(path.size() * 2);
  }
#endif
}

std::string PicturesFolder() {
  const std::string home = Home();
#ifndef __APPLE__
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    config = xdg;
  } else if (!home.empty()) {
    config = home + "/.config";
  }
  std::string found;
  if (!config.empty()) {
    std::ifstream dirs(config + "/user-dirs.dirs");
    // The last line that names the folder wins, as when the shell reads the file.
    for (std::string line; std::getline(dirs, line);)
      if (std::string value = PicturesDirOf(line, home); !value.empty()) found = std::move(value);
  }
  if (!found.empty()) return found;
#endif
  return home.empty() ? std::string() : home + "/Pictures";
}
