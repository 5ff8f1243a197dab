/*
 * Opens the script's source, parses it and turns each failure it expects into one line on `err`
 * and an empty result. No path is not a failure: it gives an empty script.
 */
#include "tools/sim/ScriptInput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/QuotedWord.h"

std::optional<Script> LoadScript(const std::optional<std::string>& path,
                                 std::istream& standardInput, std::ostream& err) {
  if (!path) return Script{};
  const bool fromInput = *path == "-";
  const std::string where = fromInput ? "from standard input" : QuotedWord(*path, kQuotedPathBytes);
  const auto fail = [&](const std::string& why) -> std::optional<Script> {
    err << "ascentor-sim: cannot read the script " << where << ": " << why << "\n";
    return std::nullopt;
  };
  std::ifstream file;
  if (!fromInput) {
    std::error_code ec;
    // Tested first because on some platforms a folder opens like a file and fails only when read.
    // The error code form does not throw.
    if (std::filesystem::is_directory(*path, ec)) return fail("it is a folder");
    // Cleared so that the reason reported below belongs to this open and not to an earlier call.
    errno = 0;
    file.open(*path, std::ios::binary);
    if (!file) return fail(errno != 0 ? std::strerror(errno) : "it cannot be opened");
  }
  try {
    return ParseScript(fromInput ? standardInput : file);
  } catch (const ScriptReadError& e) {
    return fail(e.what());
  } catch (const ScriptError& e) {
    err << "ascentor-sim: " << (fromInput ? "standard input" : QuotedWord(*path, kQuotedPathBytes))
        << ": " << e.what() << "\n";
    return std::nullopt;
  }
}
