/*
 * Turns the arguments of random-user into options, has the script generated from them and writes
 * it out in one piece. Nothing is written to the output until every argument has been accepted, so
 * a bad command line gives a message and status 2 but no partial script.
 */
#include <ostream>
#include <string>

#include "app/QuotedWord.h"
#include "app/session/Script.h"
#include "tools/sim/Commands.h"
#include "tools/sim/RandomUser.h"
#include "tools/sim/RunOptions.h"

namespace {

// A whole number of at most `digits` digits, no sign.
bool ReadWhole(const std::string& text, std::size_t digits, std::uint64_t& value) {
  // The digit limit keeps the conversion from throwing: the largest 19-digit number,
  // 9999999999999999999, is still below 2 to the power 64.
  if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoull(text);
  return true;
}

}  // namespace

int RandomUserCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto fail = [&](const std::string& what) {
    err << "ascentor-sim random-user: " << what << "\n" << kHelpHint;
    return 2;
  };
  RandomUserOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasValue = false;
    if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.erase(equals);
      hasValue = true;
    }
    const bool wantsValue = arg == "--seed" || arg == "--frames";
    if (wantsValue && !hasValue) {
      if (i + 1 >= args.size()) return fail(arg + " needs a number");
      // The next argument is taken whatever it looks like: in "--seed --close-view" the second
      // word becomes the seed's value and is refused as no number.
      value = args[++i];
    }
    std::uint64_t number = 0;
    if (arg == "--seed") {
      if (!ReadWhole(value, 19, number))
        return fail("--seed takes a whole number of at most 19 digits, not " + QuotedWord(value));
      options.seed = number;
    } else if (arg == "--frames") {
      // Events fall in frames 1 to N - 1, so 2 is the smallest count that leaves a frame for them.
      if (!ReadWhole(value, 10, number) || number < 2 || number > std::uint64_t(kMaxScriptFrame))
        return fail("--frames takes a number of frames from 2 to 2147483647, not " + QuotedWord(value));
      options.frames = static_cast<std::int64_t>(number);
    } else if (arg == "--close-panel" && !hasValue) {
      options.closesPanel = true;
    } else if (arg == "--close-view" && !hasValue) {
      options.closesView = true;
    } else {
      // Quotes the argument as typed, since arg has lost its "=value" by now; "--close-view=1"
      // ends up here too.
      return fail("unknown argument " + QuotedWord(args[i]));
    }
  }
  out << RandomUserScript(options);
  // Flushed before the test, so that a failure held back by buffering still changes the exit
  // status.
  out.flush();
  if (out) return 0;
  err << "ascentor-sim: cannot write the output\n";
  return 1;
}
