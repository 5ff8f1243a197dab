/*
 * Holds the help text on scripts and frame lines as two string literals, so the pointers returned
 * stay valid for the whole run and nobody frees them.
 */
#include "app/session/ScriptHelp.h"

// The text is a raw string, which ends at the first closing parenthesis directly followed by a
// double quote, so that pair must not appear inside it. The key names and the refusal of a bare 1
// or 2 restate by hand what ReadKey does, and must change along with it. In the example, "20-80
// keys Up" covers 61 frames, both ends included.
const char* ScriptSyntaxHelp() {
  return R"(Script: one event a line, lines in frame order; "#" starts a comment.
  <frame>[-<last>] keys <key>[,<key>...]   keys held in the polls of those frames
  <frame> go <position>                    "Go" clicked with the slider at 1 to 138
                                           (1 is the lobby, 138 the roof level)
  <frame> sync 0|1                         the "Sync" box unticked or ticked
  <frame> close-panel                      the control panel closed
  <frame> close-view                       the 3D view closed: the loop ends
Frame 0 is start-up's event processing, the loop's first pass is frame 1. Events other than
keys happen in their frame's event step, so the frame after sees them.
Keys: Up, Down, Left, Right, PageUp, PageDown, Home, End, Digit1, Digit2, F1, Escape (any
letter case; ArrowUp, ArrowDown, ArrowLeft, ArrowRight too), or a set-1 scan code, written
code:N or N alone (code:200 and 200 are Up). Digit1 and Digit2 are the digit keys that drive
the car by hand; 1 and 2 alone are refused, as they were once read as those keys and once as
scan codes. Escape ends the loop in the frame that holds it. This format is stable: a script
that runs means the same in every later version.

Example: a ride to storey 10 with the view along, walking forward on the way up, the view
left behind from frame 120, and Escape once the car has arrived:
  1 go 10
  20-80 keys Up
  120 sync 0
  200 keys Escape

)";
}

// Plain text too, tied to no code: a change to the columns a trace writes has to be made here as
// well.
const char* FrameLinesHelp() {
  return R"(Frame lines (ascentor-sim run, ascentor --trace): one a frame, fields separated by tabs:
  frame ElevatorEnable ElevatorDirection Floor CurrentLocation DistanceToTravel Destination
  Rate CarY CameraX CameraY CameraZ
the frame number, the status report's seven values exactly as the panel shows them, then
the car's height and the camera's position at the frame's end, each the shortest decimal
that reads back as the same float. "ascentor --record FILE" writes a script that
"ascentor-sim run FILE" replays to exactly the lines "ascentor --trace" wrote.

)";
}
