/*
 * Reads a script from a stream into a list of events, one for each line that holds more than
 * blanks and a comment. ParseScript takes a line into a buffer, strips it and splits it into
 * words; ParseLine then turns the words into an event, with ReadNumber and ReadKeys for its parts.
 * The words are views into that buffer, which the next line overwrites, so an event keeps only
 * numbers. The first mistake ends the reading with a ScriptError that carries the line's number,
 * while a failing stream gives a ScriptReadError.
 */
#include "app/session/Script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <string_view>

#include "app/QuotedWord.h"
#include "app/session/ScriptKeys.h"
#include "panel/FloorRequest.h"

ScriptError::ScriptError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kEscapeCode = 1;

// Plain decimal digits only: no sign, no spaces, no trailing text, nothing above `max`.
bool ReadNumber(std::string_view text, std::int64_t max, std::int64_t& out) {
  // An empty text comes from a frame word such as "-5" or "5-", where nothing stands on one side
  // of the dash.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::uint64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still overflow: 99999999999999999999 does not fit 64 bits and is refused
  // here, before the comparison with `max`. `out` is set only on success.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (value > static_cast<std::uint64_t>(max)) return false;
  out = static_cast<std::int64_t>(value);
  return true;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The views point into the caller's line and are valid only as long as its characters are. A line
// of blanks gives an empty list.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Blank(line[i])) ++i;
    const std::size_t begin = i;
    while (i < line.size() && !Blank(line[i])) ++i;
    if (i > begin) words.push_back(line.substr(begin, i - begin));
  }
  return words;
}

void ReadKeys(std::string_view list, ScriptEvent& event, int lineNumber) {
  while (true) {
    const auto comma = list.find(',');
    // With no comma left, substr(0, npos) takes the whole rest. "a,,b" gives three items, the
    // middle one empty, and ReadKey judges each of them.
    const std::string_view item = list.substr(0, comma);
    const KeyReading key = ReadKey(item);
    if (!key.code) throw ScriptError(lineNumber, key.problem);
    event.codes.push_back(*key.code);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

// `words` must hold at least one word; ParseScript skips lines without any.
ScriptEvent ParseLine(const std::vector<std::string_view>& words, int lineNumber) {
  const auto fail = [lineNumber](const std::string& what) -> ScriptError {
    return ScriptError(lineNumber, what);
  };
  ScriptEvent event;
  event.line = lineNumber;

  const std::string_view frames = words[0];
  const auto dash = frames.find('-');
  const bool range = dash != std::string_view::npos;
  // "10-20" splits into 10 and 20. "10-20-30" fails, because the second part, "20-30", still
  // contains a dash.
  if (!ReadNumber(frames.substr(0, dash), kMaxScriptFrame, event.first) ||
      (range && !ReadNumber(frames.substr(dash + 1), kMaxScriptFrame, event.last)))
    throw fail("bad frame number " + QuotedWord(words[0]) + " (0 to " +
               std::to_string(kMaxScriptFrame) + ")");
  if (!range) event.last = event.first;
  if (event.last < event.first) throw fail("last frame before first in " + QuotedWord(words[0]));

  if (words.size() < 2) throw fail("no event after the frame number");
  const std::string_view name = words[1];
  const std::size_t arguments = words.size() - 2;
  // Has to run before words[2] is read: it is what guarantees that the word exists.
  const auto expect = [&](std::size_t count) {
    if (arguments != count)
      throw fail(QuotedWord(name) + " takes " + std::to_string(count) + " argument" +
                 (count == 1 ? "" : "s"));
  };

  if (name == "keys") {
    event.kind = ScriptEvent::Kind::Keys;
    expect(1);
    // Keys act in a frame's polls, and frame 0 has none.
    if (event.first < 1) throw fail("keys need a frame of 1 or more");
    ReadKeys(words[2], event, lineNumber);
    return event;
  }

  // The dash decides, not the length: "7-7 go 3" is refused although it names a single frame.
  if (range) throw fail("only keys take a range of frames");
  if (name == "go") {
    event.kind = ScriptEvent::Kind::Go;
    expect(1);
    std::int64_t position = 0;
    // ReadNumber checks only the upper bound, so the lower one is tested separately.
    if (!ReadNumber(words[2], kHighestSliderPosition, position) ||
        position < kLowestSliderPosition)
      throw fail("bad slider position " + QuotedWord(words[2]) + " (" +
                 std::to_string(kLowestSliderPosition) + " to " +
                 std::to_string(kHighestSliderPosition) + ")");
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
    throw fail("unknown event " + QuotedWord(name) +
               " (keys, go, sync, close-panel or close-view)");
  }
  return event;
}
}  // namespace

Script ParseScript(std::istream& in) {
  Script script;
  int lineNumber = 0;
  // One byte more than a line may hold, for the end of the C string that getline writes.
  std::string buffer(kMaxScriptLine + 1, '\0');
  // Reset before every read, so that an error reported after the loop comes from the read that
  // failed. The reset in the loop's step is reached by `continue` as well.
  errno = 0;
  for (; in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size())); errno = 0) {
    // Blank and comment lines count too, so messages give the line's number in the input.
    ++lineNumber;
    // gcount() counts the newline too, when there was one.
    std::size_t length = static_cast<std::size_t>(in.gcount());
    // "5 go 3" with its newline has a gcount() of 7 and a length of 6. As the last line without a
    // newline it sets eofbit and counts 6, so nothing is taken off.
    if (length > 0 && !in.eof()) --length;
    std::string_view line(buffer.data(), length);
    if (lineNumber == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      line.remove_prefix(kByteOrderMark.size());
    // Cut before the split into words, so a '#' starts a comment even in the middle of a word.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    ScriptEvent event = ParseLine(words, lineNumber);
    // Lines go in frame order, so a script reads as what happens, one frame after another.
    if (!script.events.empty() && event.first < script.events.back().first)
      throw ScriptError(lineNumber, "frame " + std::to_string(event.first) +
                                        " comes before frame " +
                                        std::to_string(script.events.back().first) +
                                        " of the line above: lines go in frame order");
    // Only first frames are compared: after "10-50 keys ...", a line for frame 10 or 20 is
    // accepted.
    script.events.push_back(std::move(event));
  }
  // getline stops with failbit alone when the buffer filled before the line's end: the line
  // is too long, and nothing more of the input is read.
  if (!in.bad() && !in.eof() && in.gcount() == static_cast<std::streamsize>(kMaxScriptLine))
    throw ScriptError(lineNumber + 1, "the line is longer than " +
                                          std::to_string(kMaxScriptLine) +
                                          " bytes (a script line holds one event)");
  // End of input sets eofbit; a failed read sets badbit (or failbit without eofbit).
  if (in.bad() || !in.eof()) {
    // Copied before the strings below are built, since library calls may change errno.
    const int error = errno;
    std::string why = error != 0 ? std::strerror(error) : "the read failed";
    if (lineNumber > 0) why += " (after " + std::to_string(lineNumber) + " lines)";
    throw ScriptReadError(why);
  }
  return script;
}

// Looks at what the events are, not when they happen: one view close or one Escape among the held
// keys, in any frame, is enough. An empty script gives false.
bool EndsTheRun(const Script& script) {
  for (const ScriptEvent& event : script.events) {
    if (event.kind == ScriptEvent::Kind::CloseView) return true;
    if (event.kind == ScriptEvent::Kind::Keys)
      for (int code : event.codes)
        if (code == kEscapeCode) return true;
  }
  return false;
}
