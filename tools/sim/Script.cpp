/*
 * Reads a script line by line into events, stopping at the first mistake with a ScriptError that
 * carries the line number. ParseScript strips comments, splits the line into words and checks the
 * order of frames; ParseLine checks one line by itself and fills the event. Numbers go through
 * ReadNumber, which gives them all the same strict form.
 */
#include "tools/sim/Script.h"

#include <charconv>
#include <istream>
#include <sstream>
#include <string_view>

ScriptError::ScriptError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}

namespace {
// Plain decimal digits only: no sign, no spaces, no trailing text, nothing above `max`.
bool ReadNumber(std::string_view text, std::int64_t max, std::int64_t& out) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::uint64_t value = 0;
  // Digits too many for 64 bits come back as an error here, so they cannot wrap round to a small
  // value that passes the `max` test.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (value > static_cast<std::uint64_t>(max)) return false;
  out = static_cast<std::int64_t>(value);
  return true;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  // Splits at any white space, which also drops the carriage return of a line ending in CR LF.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// `words` must hold at least one word, as the first is read unchecked; ParseScript skips empty
// lines for this.
ScriptEvent ParseLine(const std::vector<std::string>& words, int lineNumber) {
  const auto fail = [lineNumber](const std::string& what) -> ScriptError {
    return ScriptError(lineNumber, what);
  };
  ScriptEvent event;
  event.line = lineNumber;

  const std::string_view frames = words[0];
  const auto dash = frames.find('-');
  const bool range = dash != std::string_view::npos;
  // "5-9" gives first 5 and last 9. Without a dash, substr takes the whole word. "5-" and "-5"
  // leave an empty half, which ReadNumber refuses.
  if (!ReadNumber(frames.substr(0, dash), kMaxScriptFrame, event.first) ||
      (range && !ReadNumber(frames.substr(dash + 1), kMaxScriptFrame, event.last)))
    throw fail("bad frame number \"" + words[0] + "\" (0 to " +
               std::to_string(kMaxScriptFrame) + ")");
  if (!range) event.last = event.first;
  if (event.last < event.first) throw fail("last frame before first in \"" + words[0] + "\"");

  if (words.size() < 2) throw fail("no event after the frame number");
  const std::string& name = words[1];
  const std::size_t arguments = words.size() - 2;
  // Has to be called before words[2] is read, since it is what proves that the word is there.
  const auto expect = [&](std::size_t count) {
    if (arguments != count)
      throw fail("\"" + name + "\" takes " + std::to_string(count) + " argument" +
                 (count == 1 ? "" : "s"));
  };

  if (name == "keys") {
    event.kind = ScriptEvent::Kind::Keys;
    expect(1);
    // Keys act in a frame's polls, and frame 0 has none.
    if (event.first < 1) throw fail("keys need a frame of 1 or more");
    std::string_view list = words[2];
    // Takes one code per turn: "37,38" gives 37, then 38. The test for the last comma comes after
    // the number is read, so a trailing comma as in "37," leaves an empty code, which is refused.
    while (true) {
      const auto comma = list.find(',');
      std::int64_t code = 0;
      if (!ReadNumber(list.substr(0, comma), 255, code))
        throw fail("bad key code in \"" + words[2] + "\" (0 to 255)");
      event.codes.push_back(static_cast<int>(code));
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
    return event;
  }

  // Keys have returned by now, so a range here belongs to another event, or to an unknown name.
  if (range) throw fail("only keys take a range of frames");
  if (name == "go") {
    event.kind = ScriptEvent::Kind::Go;
    expect(1);
    std::int64_t position = 0;
    // ReadNumber checks only the upper limit, so 0 is refused separately.
    if (!ReadNumber(words[2], 138, position) || position < 1)
      throw fail("bad slider position \"" + words[2] + "\" (1 to 138)");
    event.value = static_cast<int>(position);
  } else if (name == "sync") {
    event.kind = ScriptEvent::Kind::Sync;
    expect(1);
    if (words[2] != "0" && words[2] != "1") throw fail("sync takes 0 or 1");
    event.value = words[2] == "1" ? 1 : 0;
  } else if (name == "close-panel") {
    event.kind = ScriptEvent::Kind::ClosePanel;
    expect(0);
  } else if (name == "close-view") {
    event.kind = ScriptEvent::Kind::CloseView;
    expect(0);
  } else {
    throw fail("unknown event \"" + name + "\"");
  }
  return event;
}
}  // namespace

Script ParseScript(std::istream& in) {
  Script script;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts blank and comment lines too, so that errors name the line as an editor shows it.
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    // The order check below compares first frames only and lets equal ones through, so several
    // events can share a frame and keep the order they were written in.
    ScriptEvent event = ParseLine(words, lineNumber);
    // Lines go in frame order, so a script reads as what happens, one frame after another.
    if (!script.events.empty() && event.first < script.events.back().first)
      throw ScriptError(lineNumber, "frame " + std::to_string(event.first) +
                                        " comes before frame " +
                                        std::to_string(script.events.back().first) +
                                        " of the line above: lines go in frame order");
    script.events.push_back(std::move(event));
  }
  return script;
}
