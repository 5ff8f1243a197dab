#pragma once
#include <string>

// Where the platform keeps the program and the user's pictures. Paths are UTF-8; an empty one
// means the platform did not say. One form for POSIX systems, one for Windows, one for a browser
// page.

// The folder that holds the running program file.
std::string ProgramFolder();

// The user's pictures folder, which need not exist yet: on Windows the Pictures known folder; on
// macOS ~/Pictures; elsewhere the XDG_PICTURES_DIR of user-dirs.dirs in the XDG configuration
// folder, or ~/Pictures when that names none.
std::string PicturesFolder();
