/*
 * Assembles the program's help text from two literals of its own and two shared sections, one on
 * the script's syntax and one on the frame lines. The sections are fetched by calls, so a change
 * to either shows up here without an edit. The whole is joined once and kept for later calls.
 */
#include "app/session/ProgramHelp.h"

#include "app/session/ScriptHelp.h"

// The literals repeat facts that the code holds elsewhere, and nothing checks them against it, so
// they have to be changed together. The three options are the fields of ProgramOptions. The exit
// statuses are the values main returns: 2 when the session's files cannot be opened or started, 1
// for a failure once the run is under way.
const std::string& ProgramHelpText() {
  static const std::string text = R"(usage: ascentor [--record FILE] [--trace FILE] [--replay FILE]
       ascentor --help | --version

The 3D walk-through of a 138-storey tower with one working elevator car: the 3D view
"Ascentor" and the control panel "Ascentor 0.4 Alpha".

Options:
  --record FILE   write the session as it runs, as a script: the keys held in each frame,
                  every "Go" with the slider's position, every "Sync" change, the panel's
                  and the view's close. "ascentor-sim run FILE" replays it exactly.
  --trace FILE    write one line a frame, the same lines "ascentor-sim run" prints: the
                  frame, the status report's seven values, the car's height and the
                  camera's X, Y, Z, separated by tabs
  --replay FILE   play a script in the windows: its keys are held as if pressed, its "Go"
                  and "Sync" shown on the panel's controls as they happen. Your own Escape
                  and closing the view still end the program.
  -h, --help      this text
  --version       the program's version
Options take their value as the next argument or after "=". Both files are written as the
program runs, and the record is complete however the program ends: Escape, closing the
view, a signal (SIGTERM, SIGINT, SIGHUP, a second one), a lost display, a run-time error or
a file it cannot write; killed outright, it loses at most the last second. The two must be
different files, and not files another program is writing. Qt's own options (-platform NAME,
-style NAME, ...) go to Qt.

Keys, on the 3D view, in every frame they are held:
  Up, Down            walk forward, backward
  Right, Left         turn right, left
  PageUp, PageDown    look up, down
  Home, End           rise, sink
  1, 2                drive the car up, down by hand (the other key brakes it)
  F1                  save a screenshot, shot.bmp in your pictures folder
  Escape              quit
On the panel: the slider picks the floor (1 the lobby, 2 to 137 the storeys, 138 the roof
level), "Go" sends the car there, "Sync" lets the view ride along with the car.

)" + std::string(ScriptSyntaxHelp()) + FrameLinesHelp() + R"(Exit status: 0 ended by the user; 1 a run-time error, or a record or trace that could not be
written part way; 2 a bad command line, or a file that cannot be read or opened for writing.
)";
  // The static is built on the first call and lives until the program ends, so callers may keep
  // the reference.
  return text;
}
