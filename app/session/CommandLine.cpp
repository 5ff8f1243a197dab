/*
 * Reads the arguments in one pass from left to right and returns either options to run with or
 * text and an exit status. An argument is tried as help or version, then as one of the three file
 * options, then as a Qt option, and whatever is left is an error. The first help, version or error
 * met ends the pass and drops the options gathered so far. Checks between two options wait until
 * the pass is over, because the options may come in any order.
 */
#include "app/session/CommandLine.h"

#include <array>
#include <string_view>

#include "app/session/ProgramHelp.h"
#include "app/QuotedWord.h"

namespace {

// Qt's options for every Qt Gui program, with whether each takes a value. Qt also reads them
// with two dashes.
struct QtOption {
  std::string_view name;
  bool takesValue;
};
constexpr std::array<QtOption, 17> kQtOptions = {{
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true}, {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true}, {"session", true}, {"display", true}, {"geometry", true},
    {"style", true}, {"stylesheet", true}, {"qmljsdebugger", true}, {"reverse", false},
    {"widgetcount", false}, {"nograb", false}, {"dograb", false},
}};

const QtOption* FindQtOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return nullptr;
  // The size test above guarantees that arg[1] exists. "--" alone becomes an empty name, which
  // matches no entry.
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  // "-platform=offscreen" is looked up as "platform".
  if (const auto equals = arg.find('='); equals != std::string_view::npos) arg = arg.substr(0, equals);
  for (const QtOption& option : kQtOptions)
    if (option.name == arg) return &option;
  return nullptr;
}

ProgramCommand Fail(const std::string& what) {
  ProgramCommand command;
  command.exitStatus = 2;
  command.err = "ascentor: " + what + "\nTry: ascentor --help\n";
  return command;
}

}  // namespace

ProgramCommand ParseProgramCommandLine(const std::vector<std::string>& args) {
  ProgramCommand command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--help" || arg == "-h") {
      ProgramCommand help;
      help.exitStatus = 0;
      help.out = ProgramHelpText();
      return help;
    }
    if (arg == "--version") {
      ProgramCommand version;
      version.exitStatus = 0;
      version.out = "ascentor " ASCENTOR_VERSION "\n";
      return version;
    }
    // Unset and empty differ here: "--record" leaves it unset and takes the next argument, while
    // "--record=" sets an empty text that is refused below.
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      // Only the first "=" splits, so "--record=a=b" names the file "a=b".
      if (const auto equals = arg.find('='); equals != std::string::npos) {
        value = arg.substr(equals + 1);
        arg.erase(equals);
      }
    }
    // Pointing at the chosen field lets the three options share the checks that follow.
    std::optional<std::string>* file = arg == "--record"   ? &command.options.record
                                       : arg == "--trace"  ? &command.options.trace
                                       : arg == "--replay" ? &command.options.replay
                                                           : nullptr;
    if (file) {
      if (!value) {
        if (i + 1 >= args.size()) return Fail(arg + " needs a file name");
        value = args[++i];
      }
      if (value->empty()) return Fail(arg + " needs a file name");
      if (*file) return Fail(arg + " is given twice");
      *file = *value;
      continue;
    }
    if (const QtOption* qt = FindQtOption(args[i])) {
      // The value of "-platform offscreen" is the next argument, unless given after "=".
      if (qt->takesValue && args[i].find('=') == std::string::npos) {
        if (i + 1 >= args.size()) return Fail(QuotedWord(args[i]) + " needs a value");
        // Steps over the value so that the next pass does not refuse it as an unexpected argument.
        ++i;
      }
      continue;
    }
    if (!args[i].empty() && args[i][0] == '-') return Fail("unknown option " + QuotedWord(args[i]));
    return Fail("unexpected argument " + QuotedWord(args[i]) + ": the program takes only options");
  }
  const ProgramOptions& o = command.options;
  // Two unset options must not count as equal, or a command line without options would fail.
  const auto same = [](const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && *a == *b;
  };
  if (same(o.record, o.trace)) return Fail("--record and --trace name the same file");
  if (same(o.replay, o.record) || same(o.replay, o.trace))
    return Fail("--replay names the file that --record or --trace would write over");
  return command;
}
