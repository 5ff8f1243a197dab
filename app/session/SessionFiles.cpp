/*
 * Opens a session's files in a fixed order: the script to replay is read and checked in full, then
 * the record and trace files are opened for writing. Opening for writing empties a file, so the
 * checks against overwriting the script have to come before it. The first failure sets the error
 * text and returns false.
 */
#include "app/session/SessionFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
// Must be called directly after the failed open, before another call can change errno.
std::string Why() { return errno != 0 ? std::strerror(errno) : "it cannot be opened"; }

bool OpenForWriting(std::ofstream& file, const std::string& path, const char* what,
                    std::string& error) {
  // Cleared first, so that Why() does not report an error left from earlier.
  errno = 0;
  file.open(path, std::ios::binary | std::ios::trunc);
  if (file) return true;
  error = std::string("cannot write the ") + what + " file \"" + path + "\": " + Why();
  return false;
}
}  // namespace

bool SessionFiles::Open(const ProgramOptions& options, std::string& error) {
  if (options.replay) {
    const std::string& path = *options.replay;
    const std::string where = "cannot read the script \"" + path + "\": ";
    std::error_code ec;
    // A folder is tested for by name because on some systems it opens like a file and fails only
    // when read. With `ec` a missing path gives false instead of throwing, and the open below then
    // reports it.
    if (std::filesystem::is_directory(path, ec)) {
      error = where + "it is a folder";
      return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = where + Why();
      return false;
    }
    try {
      replay_ = ParseScript(in);
    } catch (const ScriptReadError& e) {
      error = where + e.what();
      return false;
    } catch (const ScriptError& e) {
      error = path + ": " + e.what();
      return false;
    }
    // A file read is not written over by the same run, also under another name.
    for (const std::optional<std::string>& out : {options.record, options.trace}) {
      // Compares the files themselves, so a link or another spelling of the path is caught too. An
      // output that does not exist yet sets `ec` and gives false, which lets it through.
      if (out && std::filesystem::equivalent(path, *out, ec)) {
        error = "\"" + *out + "\" is the script being replayed: it would be written over";
        return false;
      }
    }
  }
  if (options.record && !OpenForWriting(record_, *options.record, "record", error)) return false;
  if (options.trace && !OpenForWriting(trace_, *options.trace, "trace", error)) return false;
  return true;
}
