#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The options of `run` and `chart`, which run the same frames.
struct RunOptions {
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<std::int64_t> frames;
  std::optional<float> carAt;         // the car's height from frame 2 on
  bool quiet = false;                 // run only
  bool header = false;                // run only
  std::optional<std::string> output;  // chart only: FILE.svg or FILE.png
};

enum class RunCommandKind { Run, Chart };

// Reads the arguments after the command's name. A bad option or value is written to `err`
// with what to give instead, and the result is false (the command then exits with status 2).
bool ParseRunOptions(const std::vector<std::string>& args, RunCommandKind kind,
                     RunOptions& options, std::ostream& err);

// The line that ends every usage error.
inline constexpr const char* kHelpHint = "Try: ascentor-sim --help\n";
