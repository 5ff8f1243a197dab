/*
 * Builds the text that --help prints, once, on the first call, and returns the same string from
 * then on. The usage, commands and options are written out here, while the script syntax and the
 * frame lines come from the session code, so those two sections follow their own source. The exit
 * statuses close the text.
 */
#include "tools/sim/HelpText.h"

#include "app/session/ScriptHelp.h"

const std::string& SimHelpText() {
  // Being a local static, the string is put together on first use and lives to the program's end,
  // so callers may keep the reference. Ranges and defaults are plain words here and must be
  // changed by hand with the code: 2147483647 is also in the --frames messages, and seed 1 and
  // 100000 frames are the defaults in RandomUserOptions.
  static const std::string text = R"(usage: ascentor-sim run [SCRIPT|-] [--frames N] [--car-at HEIGHT] [--quiet] [--header]
       ascentor-sim chart [SCRIPT|-] [--frames N] [--car-at HEIGHT] -o FILE.svg|FILE.png
       ascentor-sim panels
       ascentor-sim random-user [--seed N] [--frames N] [--close-panel] [--close-view]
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
  random-user  print the script of a random user: camera keys held, runs by hand and
           their brakes, "Go" and "Sync", in frames 1 to N - 1 (--frames, 100000 by
           default); the same --seed (1 by default) gives the same script from every build
           and platform; --close-panel closes the panel once in the second half,
           --close-view closes the view in frame N

Options:
  SCRIPT             the script file; - reads it from standard input
  --frames N         close the view in frame N's event step, so that N frames run
                     (0 to 2147483647)
  --car-at HEIGHT    move the car up to HEIGHT in frame 1's event step, so that from
                     frame 2 on it stands there (3450: storey 137)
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
