/*
 * Feeds small scripts to ParseScript as text and checks either the events that come back or the
 * error that is thrown. Good scripts are compared field by field, while bad ones come from tables
 * of cases that plant a fault on a known line and check the line number in the error. The key
 * tests also run the code-to-text and text-to-code functions against each other, so that what is
 * written can be read again. Near the end a stream buffer that throws part way replaces the string
 * stream, to tell a failed read from a badly written script.
 */
#include "app/session/Script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "app/session/ScriptKeys.h"

namespace {

// Errors from ParseScript pass straight through, so a test can catch them around this call.
Script Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

TEST(ParseScript, ReadsEveryEventKind) {
  const Script s = Parse(
      "# a trip with the view riding along\n"
      "\n"
      "  0 go 1\n"
      "5-9 keys Digit1,Digit2,Up   # held together\n"
      "12 sync 0\r\n"
      "13 close-panel\n"
      "14 close-view\n");
  // Seven lines give five events: the comment line and the blank line add nothing.
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Go);
  EXPECT_EQ(s.events[0].first, 0);
  EXPECT_EQ(s.events[0].value, 1);
  EXPECT_EQ(s.events[0].line, 3);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Keys);
  EXPECT_EQ(s.events[1].first, 5);
  EXPECT_EQ(s.events[1].last, 9);
  // Codes keep the order in which the keys are written: Digit1 is 2, Digit2 is 3 and Up is 200.
  // The blanks and the comment after the list must not reach the last name.
  EXPECT_EQ(s.events[1].codes, (std::vector<int>{2, 3, 200}));
  EXPECT_EQ(s.events[2].kind, ScriptEvent::Kind::Sync);
  // This line ends in "\r\n", so the carriage return must not be taken as part of the value.
  EXPECT_EQ(s.events[2].value, 0);
  EXPECT_EQ(s.events[3].kind, ScriptEvent::Kind::ClosePanel);
  EXPECT_EQ(s.events[4].kind, ScriptEvent::Kind::CloseView);
  EXPECT_EQ(s.events[4].first, 14);
}

// Each limit here has a neighbour just outside it in the MalformedLine table: code 255 against
// 256, frame 2147483647 against 2147483648, position 138 against 139. A range whose ends are
// equal, 7-7, is legal; 9-4 is not.
TEST(ParseScript, AcceptsTheLimits) {
  const Script s = Parse("1 keys code:0,code:255\n7-7 keys Digit1\n2147483647 go 138\n");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[1].last, 7);
  EXPECT_EQ(s.events[2].first, kMaxScriptFrame);
  EXPECT_EQ(s.events[2].value, 138);
}

// Only the first frames must not go backwards, here 3, 3, 3, 4. An event may therefore start at
// frame 4 while the range 3-6 is still running.
TEST(ParseScript, SeveralLinesMayNameOneFrame) {
  const Script s = Parse("3 sync 0\n3 go 5\n3-6 keys Digit2\n4 close-view\n");
  EXPECT_EQ(s.events.size(), 4u);
}

TEST(ParseScript, EmptyScriptHasNoEvents) { EXPECT_TRUE(Parse("# nothing\n\n").events.empty()); }

// The test body never reads `why`; it is there to explain the case to whoever reads the table.
struct BadLine {
  const char* text;
  const char* why;
};

class MalformedLine : public testing::TestWithParam<BadLine> {};

// Each bad line comes after a good one, so the error must name line 2.
TEST_P(MalformedLine, IsAnErrorNamingItsLine) {
  // FAIL records the failure and returns from the test, so accepting the line does not end up in
  // the catch block. An exception of another type is not caught here and fails the test too.
  try {
    Parse(std::string("1 go 2\n") + GetParam().text + "\n3 go 4\n");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Line(), 2);
    // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
    // with" check.
    EXPECT_EQ(std::string(e.what()).rfind("line 2: ", 0), 0u) << e.what();
  }
}

// Some lines are wrong only because of where they stand or what they hold: "0 go 2" is refused
// because the line before it is at frame 1, and "0 keys Digit2" because keys cannot be held in
// frame 0, although a go can happen there.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedLine,
    testing::Values(BadLine{"4 jump", "unknown event"}, BadLine{"4", "no event"},
                    BadLine{"x go 2", "frame not a number"}, BadLine{"-1 go 2", "negative frame"},
                    BadLine{"+4 go 2", "signed frame"}, BadLine{"4.5 go 2", "fractional frame"},
                    BadLine{"2147483648 go 2", "frame out of range"},
                    BadLine{"99999999999999999999999 go 2", "huge frame"},
                    BadLine{"9-4 keys Up", "last before first"}, BadLine{"4- keys Up", "no last"},
                    BadLine{"4-5 go 2", "range for go"}, BadLine{"4-5 close-view", "range"},
                    BadLine{"0 keys Digit2", "keys in frame 0"}, BadLine{"4 keys", "no codes"},
                    BadLine{"4 keys code:256", "code too big"}, BadLine{"4 keys code:-1", "code negative"},
                    BadLine{"4 keys Digit2,,3", "empty code"}, BadLine{"4 keys Digit2,", "trailing comma"},
                    BadLine{"4 keys Digit2 3", "two arguments"}, BadLine{"4 keys a", "code not number"},
                    BadLine{"4 go 0", "position below 1"}, BadLine{"4 go 139", "position above"},
                    BadLine{"4 go", "no position"}, BadLine{"4 go 2 3", "extra argument"},
                    BadLine{"4 go 2x", "trailing text"}, BadLine{"4 sync 2", "sync not 0/1"},
                    BadLine{"4 sync", "sync no value"}, BadLine{"4 sync 01", "sync 01"},
                    BadLine{"4 close-panel now", "argument to close-panel"},
                    BadLine{"4 close-view 1", "argument to close-view"},
                    BadLine{"0 go 2", "frame before the line above"},
                    BadLine{"4 keys 256", "a bare code too big"},
                    BadLine{"4 keys 1", "a bare 1"}, BadLine{"4 keys Up,2", "a bare 2 after a name"},
                    BadLine{"4 keys 01", "a bare 1 with a leading zero"}, BadLine{"4 keys code:", "code: alone"},
                    BadLine{"4 keys code:2x", "code: not a number"},
                    BadLine{"4 keys code:0200", "code: of four digits"},
                    BadLine{"4 keys F2", "a key without a name"},
                    BadLine{"4 keys Up,", "a name and a trailing comma"}),
    [](const testing::TestParamInfo<BadLine>& info) {
      // Test names may hold only letters, digits and underscores, which the script texts do not
      // keep to, so the index is used. Inserting a case in the middle renumbers those after it.
      return "Case" + std::to_string(info.index);
    });

// `name` becomes part of the test's name, so it must be unique in the table and free of
// punctuation; `text` may be anything.
struct KeyCase {
  const char* name;
  const char* text;
  int code;
};

class KeyByNameOrCode : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyByNameOrCode, ReadsAsItsScanCode) {
  const Script s = Parse(std::string("1 keys ") + GetParam().text + "\n");
  ASSERT_EQ(s.events.size(), 1u);
  // The braces make a list holding this one code. Parentheses would make a vector of that many
  // zeros.
  EXPECT_EQ(s.events[0].codes, std::vector<int>{GetParam().code});
}

// Covers the accepted spellings: names in any letter case, arrows with or without "Arrow", "code:"
// with a number, and a bare number. A bare number may have leading zeros, so "003" is 3, but codes
// 1 and 2 need a name or the "code:" form.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyByNameOrCode,
    testing::Values(KeyCase{"Up", "Up", 200}, KeyCase{"Down", "Down", 208},
                    KeyCase{"Left", "Left", 203}, KeyCase{"Right", "Right", 205},
                    KeyCase{"PageUp", "PageUp", 201}, KeyCase{"PageDown", "PageDown", 209},
                    KeyCase{"Home", "Home", 199}, KeyCase{"End", "End", 207},
                    KeyCase{"Digit1", "Digit1", 2}, KeyCase{"Digit2", "Digit2", 3},
                    KeyCase{"LowerCaseDigit1", "digit1", 2}, KeyCase{"ArrowUp", "ArrowUp", 200},
                    KeyCase{"ArrowDown", "ArrowDown", 208}, KeyCase{"ArrowLeft", "ArrowLeft", 203},
                    KeyCase{"ArrowRight", "ArrowRight", 205}, KeyCase{"LowerCaseArrow", "arrowleft", 203}, KeyCase{"F1", "F1", 59},
                    KeyCase{"Escape", "Escape", 1}, KeyCase{"AnyLetterCase", "pAgEdOwN", 209},
                    KeyCase{"LowerCaseF1", "f1", 59}, KeyCase{"CodeOfUp", "code:200", 200},
                    KeyCase{"CodeOfEscape", "code:1", 1}, KeyCase{"CodeZero", "code:0", 0},
                    KeyCase{"CodeOfAnUnpolledKey", "code:30", 30},
                    KeyCase{"BareCodeOfUp", "200", 200}, KeyCase{"BareCodeOfDigit2", "3", 3},
                    KeyCase{"BareCodeOfF1", "59", 59},
                    KeyCase{"BareCodeZero", "0", 0}, KeyCase{"BareCodeWithLeadingZeros", "003", 3},
                    KeyCase{"CodeOfDigit1", "code:2", 2}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ScriptKeys, EveryNamedKeyReadsBackFromItsText) {
  for (const NamedKey& key : kNamedKeys) EXPECT_EQ(KeyFromText(KeyText(key.code)), key.code);
  // Code 30 has no name, so it is written in the "code:" form, which must read back as well.
  EXPECT_EQ(KeyText(30), "code:30");
  EXPECT_EQ(KeyFromText(KeyText(30)), 30);
}

// What a recording writes for any key reads back as that key: no code is written in a form
// that is refused or read as another key.
TEST(ScriptKeys, EveryScanCodeReadsBackFromWhatARecordingWrites) {
  // These are all the codes a script accepts. Codes 1 and 2 matter most, since writing them as
  // bare numbers would give text that the parser refuses.
  for (int code = 0; code <= 255; ++code) EXPECT_EQ(KeyFromText(KeyText(code)), code) << code;
}

// The digit keys carry the names browsers give them (KeyboardEvent.code), and the arrows are
// written by their short names.
TEST(ScriptKeys, RecordingsWriteTheseNames) {
  const std::pair<int, const char*> names[] = {{1, "Escape"}, {2, "Digit1"}, {3, "Digit2"},
                                               {200, "Up"}, {208, "Down"}, {203, "Left"},
                                               {205, "Right"}, {59, "F1"}, {0, "code:0"}};
  for (const auto& [code, name] : names) EXPECT_EQ(KeyText(code), name);
}

struct UnclearKey {
  const char* text;
  const char* asCode;   // what a scan code reading makes of it
  const char* asDigit;  // what a digit reading makes of it
};

class UnclearBareNumber : public testing::TestWithParam<UnclearKey> {};

// A bare 1 or 2 has been read both ways; the message gives both, so the writer can pick.
TEST_P(UnclearBareNumber, IsRefusedNamingBothReadings) {
  const UnclearKey& c = GetParam();
  try {
    Parse(std::string("1 go 2\n5 keys ") + c.text + "\n");
    FAIL() << "accepted: " << c.text;
  } catch (const ScriptError& e) {
    const std::string what = e.what();
    EXPECT_EQ(e.Line(), 2);
    EXPECT_NE(what.find(c.asCode), std::string::npos) << what;
    EXPECT_NE(what.find(c.asDigit), std::string::npos) << what;
  }
}

// A bare 1 could be scan code 1, Escape, or the digit key Digit1; a bare 2 could be scan code 2,
// which is Digit1, or the key Digit2. Leading zeros or a place later in the list do not make the
// number any clearer.
INSTANTIATE_TEST_SUITE_P(Keys, UnclearBareNumber,
                         testing::Values(UnclearKey{"1", "Escape", "Digit1"},
                                         UnclearKey{"2", "code:2", "Digit2"},
                                         UnclearKey{"001", "code:1", "Digit1"},
                                         UnclearKey{"Up,02", "Digit1", "Digit2"}));

TEST(ParseScript, ALineOfTheLongestLengthIsRead) {
  // A comment fills the line up to the limit exactly; the event after it still counts.
  const std::string longest = "1 go 2 #" + std::string(kMaxScriptLine - 8, 'x');
  // The text before the filler is 8 characters long, so 8 + (kMaxScriptLine - 8) is the limit
  // itself. The newline does not count towards it.
  ASSERT_EQ(longest.size(), kMaxScriptLine);
  EXPECT_EQ(Parse(longest + "\n3 go 4\n").events.size(), 2u);
  EXPECT_EQ(Parse(longest).events.size(), 1u);  // the last line, with no newline
}

TEST(ParseScript, ALongerLineIsAnErrorNamingIt) {
  // Taking off 7 instead of 8 makes the line one byte too long. The excess lies in a comment,
  // which does not excuse it.
  const std::string tooLong = "1 go 2 #" + std::string(kMaxScriptLine - 7, 'x');
  // The long line comes first without a newline, then between two good lines, then last as zero
  // bytes far beyond the limit.
  for (const std::string& text : {tooLong, "5 go 1\n" + tooLong + "\n9 go 3\n",
                                  "5 go 1\n" + std::string(3 * kMaxScriptLine, '\0')}) {
    try {
      Parse(text);
      FAIL() << "accepted a line of " << text.size() << " bytes";
    } catch (const ScriptError& e) {
      // Only the first text is the long line alone; the other two put a good line before it.
      const int line = text == tooLong ? 1 : 2;
      EXPECT_EQ(e.Line(), line);
      // The limit is spelled out here, so changing kMaxScriptLine means changing this text too.
      EXPECT_NE(std::string(e.what()).find("longer than 65536 bytes"), std::string::npos) << e.what();
    }
  }
}

TEST(ParseScript, SkipsAByteOrderMarkAtTheStart) {
  // The literal is split because a hex escape takes in every hex digit after it: "\xBF1" would be
  // read as one escape.
  const Script s = Parse("\xEF\xBB\xBF" "1 go 2\n2 keys Up\n");
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].value, 2);
  // Anywhere else it is not blank space: a word that holds it is no frame number.
  EXPECT_THROW(Parse("1 go 2\n\xEF\xBB\xBF" "2 go 3\n"), ScriptError);
}

TEST(ParseScript, ALongWordIsCutInTheMessage) {
  // It must stay below the line limit of 65536 bytes, or the error would be about the line and not
  // the word.
  const std::string word(60000, '7');  // a long word on a line within the limit
  try {
    Parse("1 go " + word + "\n");
    FAIL();
  } catch (const ScriptError& e) {
    const std::string what = e.what();
    EXPECT_LT(what.size(), 200u);
    // The message keeps the first 40 bytes and gives the full length, so the writer can still
    // recognise the word.
    EXPECT_NE(what.find("\"7777777777777777777777777777777777777777...\" (60000 bytes)"),
              std::string::npos) << what;
  }
}

TEST(ParseScript, ACutNeverSplitsACharacter) {
  // 39 ASCII bytes, then two-byte characters: byte 40 is the middle of one.
  const std::string word = std::string(39, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
  try {
    Parse("1 " + word + "\n");
    FAIL();
  } catch (const ScriptError& e) {
    // The dots must follow the 39th letter directly. A cut at 40 bytes would leave the first half
    // of a two-byte character before them.
    EXPECT_NE(std::string(e.what()).find("\"" + std::string(39, 'a') + "...\""),
              std::string::npos) << e.what();
  }
}

// A stream whose reads fail once `good` characters have been read.
class FailingBuffer : public std::streambuf {
 public:
  FailingBuffer(std::string text, std::size_t good) : text_(std::move(text)), good_(good) {}

 protected:
  // Hands out one character at a time, so the stream has to come back here for the next one and
  // the failure falls exactly after `good_` characters.
  int_type underflow() override {
    // The standard istream reading functions catch this and set badbit. A reader that does not
    // check for it would take the failure for the end of the text.
    if (next_ >= good_) throw std::ios_base::failure("the device failed");
    if (next_ >= text_.size()) return traits_type::eof();
    // The stream reads straight from text_, so that string must not change while the buffer is in
    // use.
    setg(&text_[next_], &text_[next_], &text_[next_] + 1);
    ++next_;
    return traits_type::to_int_type(text_[next_ - 1]);
  }

 private:
  std::string text_;
  std::size_t good_;
  std::size_t next_ = 0;
};

TEST(ParseScript, AReadThatFailsPartWayIsAnErrorAndNothingRuns) {
  // The first line takes 7 characters, so the failure comes after "2 g": one whole event has been
  // read and the next is broken off.
  FailingBuffer buffer("1 go 2\n2 go 3\n3 close-view\n", 10);
  std::istream in(&buffer);
  // The fragment "2 g" is a malformed line as well, so the exact type matters: the failed read
  // must be reported, not the broken line it leaves. Since the call throws, the caller never gets
  // a script holding just the first event.
  EXPECT_THROW(ParseScript(in), ScriptReadError);
}

}  // namespace
