/*
 * Takes the whole command line, answers help and version itself and hands the other arguments to
 * the command named first. Every path ends in an exit status, and exceptions from a command become
 * a message and status 1.
 */
#include <cerrno>
#include <cstring>
#include <exception>
#include <ostream>

#include "app/QuotedWord.h"
#include "tools/sim/Commands.h"
#include "tools/sim/HelpText.h"
#include "tools/sim/RunOptions.h"

namespace {
// The bare word "help" counts only in the command's place; after a command it may be a script's
// name.
bool AsksForHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

int Print(std::ostream& out, std::ostream& err, const std::string& text) {
  errno = 0;
  out << text;
  out.flush();
  if (out) return 0;
  err << "ascentor-sim: cannot write the output to standard output: "
      << (errno != 0 ? std::strerror(errno) : "the write failed") << "\n";
  return 1;
}
}  // namespace

int SimMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "ascentor-sim: no command given: run, chart or panels\n" << kHelpHint;
    return 2;
  }
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (AsksForHelp(command)) return Print(out, err, SimHelpText());
  if (command == "--version") return Print(out, err, "ascentor-sim " ASCENTOR_VERSION "\n");
  // An unknown command stays an error with --help after it: help would hide the mistake.
  if (command != "run" && command != "chart" && command != "panels") {
    err << "ascentor-sim: unknown command " << QuotedWord(command)
        << ": the commands are run, chart and panels\n" << kHelpHint;
    return 2;
  }
  // Looked for before the command reads its arguments, so help wins wherever it stands, even
  // beside a bad option.
  for (const std::string& arg : rest)
    if (arg == "--help" || arg == "-h") return Print(out, err, SimHelpText());
  try {
    if (command == "run") return RunCommand(rest, out, err);
    if (command == "chart") return ChartCommand(rest, err);
    return PanelsCommand(rest, out, err);
  } catch (const std::exception& e) {
    // RunCommand writes out its gathered lines before it rethrows, so they precede this message.
    err << "ascentor-sim: " << e.what() << "\n";
    return 1;
  }
}
