#pragma once
#include <optional>
#include <string>
#include <vector>

// What the program's command line asks for.
struct ProgramOptions {
  std::optional<std::string> record;  // --record FILE: the session, as a script
  std::optional<std::string> trace;   // --trace FILE: one line a frame, as ascentor-sim run
  std::optional<std::string> replay;  // --replay FILE: a script played in the windows
};

// The command line read: either options to run with, or text to print and a status to end
// with at once (--help and --version on stdout with 0; a bad option on stderr with 2).
struct ProgramCommand {
  ProgramOptions options;
  std::optional<int> exitStatus;  // set: end at once
  std::string out;                // for stdout
  std::string err;                // for stderr
};

// Reads the arguments after the program's name. Qt's own options (-platform NAME, -style
// NAME, ...) are left for Qt; anything else that is not the program's is an error.
ProgramCommand ParseProgramCommandLine(const std::vector<std::string>& args);
