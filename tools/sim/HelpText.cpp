/*
 * Builds the --help text from a fixed usage part, the script syntax and frame line descriptions
 * shared with the session code, and the exit statuses.
 */
#include "tools/sim/HelpText.h"

#include "app/session/ScriptHelp.h"

const std::string& SimHelpText() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Inside the raw string, line breaks and spaces are printed as typed, and a comment would
  // be printed too. The frame limit is written out in digits here and in ParseRunOptions'
  // messages, while the check itself uses kMaxScriptFrame, so the three have to change together.
  static const std::string text = R"(usage: ascentor-sim run [SCRIPT|-] [--frames N] [--quiet] [--header]
       ascentor-sim chart [SCRIPT|-] [--frames N] -o FILE.svg|FILE.png
       ascentor-sim panels
       ascentor-sim --help | --version

Runs Ascentor's real start-up and frame loop with no window and no waiting: the headless
engine, a clock that moves only when the frame limiter sleeps, and a script that stands for
the user.

Commands:
  run      print one line a frame (see Frame lines below)
  chart    run the same frames and draw the car's height, the speed value and the floor
           index over time, each trip's run, braking and leveling shaded, its target and
           braking reference heights as lines
  panels   print every progress line and every panel of the tower, in the order the engine
           receives them

Options:
  SCRIPT             the script file; - reads it from standard input
  --frames N         close the view in frame N's event step, so that N frames run
                     (0 to 2147483647)
  --quiet            run: print only the last frame's line
  --header           run: print a line naming the columns first
  -o, --output FILE  chart: the picture to write, FILE.svg or FILE.png
  -h, --help         this text
  --version          the program's version
A run needs a SCRIPT or --frames N, or both; without --frames the script must end the run
itself (close-view, or Escape held). Options take their value as the next argument or
after "=" (--frames=600).

)" + std::string(ScriptSyntaxHelp()) + FrameLinesHelp() + R"(Exit status: 0 done; 1 a run-time error, or output that cannot be written; 2 a bad command
line, or a script that cannot be read or is malformed.
)";
  return text;
}
