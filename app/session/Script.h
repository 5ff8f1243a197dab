#pragma once
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

// One line of a script: what the user does, and in which frame.
//   <frame>[-<last>] keys <key>[,<key>...]     keys held in the polls of those frames
//   <frame> go <slider position>               "Go" clicked with the slider there
//   <frame> sync <0|1>                         the "Sync" box set
//   <frame> close-panel                        the control panel closed
//   <frame> close-view                         the 3D view closed
// A key is a name (ScriptKeys.h) or its set-1 scan code, "code:N" or N alone (1 and 2 alone are
// refused as unclear). Lines go in frame order; several lines may name the same frame; "#"
// starts a comment; a line holds at most kMaxScriptLine bytes. Frame 0 is start-up's one event processing; the loop's first
// pass is frame 1. Events other than keys are delivered in their frame's event step, so the
// frame after sees them.
struct ScriptEvent {
  enum class Kind { Keys, Go, Sync, ClosePanel, CloseView };
  Kind kind = Kind::CloseView;
  std::int64_t first = 0;
  std::int64_t last = 0;       // equals `first` except for a range of key frames
  std::vector<int> codes;      // Keys: scan codes
  int value = 0;               // Go: slider position; Sync: 0 or 1
  int line = 0;                // where it was written, counting from 1
};

struct Script {
  std::vector<ScriptEvent> events;  // in the order written
};

// The longest line a script may have, in bytes, its newline aside: far more than any event
// needs, and a bound on what reading a script that is not one (/dev/zero) takes.
inline constexpr std::size_t kMaxScriptLine = 64 * 1024;

// The largest frame number a script may name.
inline constexpr std::int64_t kMaxScriptFrame = 2'147'483'647;

// A line that cannot be read. The message names the line.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

// The input itself failed (a folder, a closed or broken stream): the message says why.
class ScriptReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole script; the first malformed or out-of-order line throws, and so does a read
// that fails, so nothing of a bad or half-read script runs. A UTF-8 byte-order mark at the
// start is skipped.
Script ParseScript(std::istream& in);

// Whether the script itself ends the run: it closes the view or holds Escape.
bool EndsTheRun(const Script& script);
