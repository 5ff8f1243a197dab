#pragma once
#include <string>
#include <vector>

// Where the platform keeps the program and the user's pictures. Paths are UTF-8; an empty one
// means the platform did not say. One form for POSIX systems, one for Windows, one for a browser
// page.

// The folder that holds the running program file.
std::string ProgramFolder();

// The folders that may hold the program's texture pictures, in the order they are looked in: the
// installed place, `installed` relative to the program's folder (as "../share/ascentor"), then
// the program's folder itself (the build tree, a copy made by hand). A `..` step is taken off
// the program's folder, whose links are resolved, so that the names read plainly.
std::vector<std::string> TextureFoldersOf(const std::string& programFolder,
                                          const std::string& installed);

// The user's pictures folder, which need not exist yet: on Windows the Pictures known folder; on
// macOS ~/Pictures; elsewhere the XDG_PICTURES_DIR of user-dirs.dirs in the XDG configuration
// folder, or ~/Pictures when that names none.
std::string PicturesFolder();
