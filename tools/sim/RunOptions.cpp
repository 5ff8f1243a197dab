/*
 * Reads the command line shared by run and chart into RunOptions. One pass over the arguments
 * sorts each into an option, its value or the script, and the checks that need the whole line,
 * such as whether there is anything to run, come after it. The first mistake ends the reading with
 * a message and the help hint, and the options may then be partly filled.
 */
#include "tools/sim/RunOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ostream>

#include "app/QuotedWord.h"
#include "app/session/Script.h"
#include "numbers/FloatChars.h"

namespace {

bool ReadFrames(const std::string& text, std::int64_t& frames) {
  // Ten digits are enough for 2147483647 and always fit in 64 bits, so the conversion cannot
  // overflow; 9999999999 gets through here and is refused by the comparison below. Leading zeros
  // count as digits.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  frames = std::stoll(text);
  return frames <= kMaxScriptFrame;
}

// A finite height in the script's own notation: digits, an optional "-" and ".".
bool ReadHeight(const std::string& text, float& height) {
  // The character check keeps out "inf", "nan" and exponents such as "1e5". The end check below
  // refuses text that is only partly a number, such as "12-5".
  if (text.empty() || text.find_first_not_of("-.0123456789") != std::string::npos) return false;
  const auto [end, error] = FloatFromChars(text.data(), text.data() + text.size(), height);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(height);
}

// Ignores the case of `text`, which is lowered in its own copy, so "plan.SVG" passes; `suffix`
// must be given in lower case. The text must be longer than the suffix, so a bare ".svg" is no
// file name.
bool EndsWith(std::string text, const std::string& suffix) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool ParseRunOptions(const std::vector<std::string>& args, RunCommandKind kind,
                     RunOptions& options, std::ostream& err) {
  const char* command = kind == RunCommandKind::Run ? "run" : "chart";
  const auto fail = [&](const std::string& what) {
    err << "ascentor-sim " << command << ": " << what << "\n" << kHelpHint;
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> value;  // of --name=value
    // Only names with two dashes are split at "=", so "-o=a.svg" stays whole and is refused as an
    // unknown option.
    if (arg.rfind("--", 0) == 0) {
      if (const auto equals = arg.find('='); equals != std::string::npos) {
        value = arg.substr(equals + 1);
        arg.erase(equals);
      }
    }
    // The value of an option that takes one: after "=", or the next argument.
    const auto take = [&](std::string& out) {
      // An empty value after "=" still counts as given: "--frames=" is refused as a bad number,
      // not as a missing one. Taking the next argument moves `i` on, so the loop does not read it
      // again.
      if (value) {
        out = *value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // True when no "=value" was attached, the only form --quiet and --header accept.
    const bool flag = value == std::nullopt;

    if (arg == "--frames") {
      std::string text;
      if (!take(text)) return fail("--frames needs a number of frames (0 to 2147483647)");
      std::int64_t frames = 0;
      if (!ReadFrames(text, frames))
        return fail("--frames takes a number of frames from 0 to 2147483647, not " +
                    QuotedWord(text));
      if (options.frames) return fail("--frames is given twice");
      options.frames = frames;
    } else if (arg == "--car-at") {
      std::string text;
      if (!take(text)) return fail("--car-at needs the car's height");
      float height = 0;
      if (!ReadHeight(text, height))
        return fail("--car-at takes a height such as 3450 or -12.5, not " + QuotedWord(text));
      if (options.carAt) return fail("--car-at is given twice");
      options.carAt = height;
    } else if (kind == RunCommandKind::Run && arg == "--quiet" && flag) {
      options.quiet = true;
    } else if (kind == RunCommandKind::Run && arg == "--header" && flag) {
      options.header = true;
    } else if (kind == RunCommandKind::Chart && (arg == "-o" || arg == "--output")) {
      std::string path;
      if (!take(path) || path.empty()) return fail(arg + " needs a file name ending in .svg or .png");
      if (!EndsWith(path, ".svg") && !EndsWith(path, ".png"))
        return fail(arg + " " + QuotedWord(path) + ": the chart is written as FILE.svg or FILE.png");
      if (options.output) return fail(arg + " is given twice");
      options.output = path;
    } else if ((arg == "--quiet" || arg == "--header") && kind == RunCommandKind::Run) {
      // Reached only with a value attached, as in "--quiet=1"; the plain forms were handled above.
      // For chart both names go on to the unknown option message.
      return fail(arg + " takes no value");
    } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
      // A lone "-" is let through because it names standard input as the script.
      return fail("unknown option " + QuotedWord(args[i]));
    } else if (options.script) {
      return fail("unexpected argument " + QuotedWord(args[i]) + ": " + command +
                  " takes one script");
    } else {
      options.script = args[i];
    }
  }
  // Either one is enough: --frames alone runs an empty script.
  if (!options.script && !options.frames)
    return fail(std::string("nothing to run: give a SCRIPT (or - to read it from standard "
                            "input), --frames N, or both"));
  if (kind == RunCommandKind::Chart && !options.output)
    return fail("where to draw it: give -o FILE.svg or -o FILE.png");
  return true;
}
