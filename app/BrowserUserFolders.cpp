#include "app/UserFolders.h"

// A page's program lives in the browser's memory file system: its pictures come from the page
// itself, and a screenshot written there is handed to the user as a download.
std::string ProgramFolder() { return "/"; }

std::string PicturesFolder() { return "/"; }
