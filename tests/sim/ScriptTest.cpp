#include "tools/sim/Script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

Script Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

TEST(ParseScript, ReadsEveryEventKind) {
  const Script s = Parse(
      "# a trip with the view riding along\n"
      "\n"
      "  0 go 1\n"
      "5-9 keys 2,3,200   # held together\n"
      "12 sync 0\r\n"
      "13 close-panel\n"
      "14 close-view\n");
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Go);
  EXPECT_EQ(s.events[0].first, 0);
  EXPECT_EQ(s.events[0].value, 1);
  EXPECT_EQ(s.events[0].line, 3);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Keys);
  EXPECT_EQ(s.events[1].first, 5);
  EXPECT_EQ(s.events[1].last, 9);
  EXPECT_EQ(s.events[1].codes, (std::vector<int>{2, 3, 200}));
  EXPECT_EQ(s.events[2].kind, ScriptEvent::Kind::Sync);
  EXPECT_EQ(s.events[2].value, 0);
  EXPECT_EQ(s.events[3].kind, ScriptEvent::Kind::ClosePanel);
  EXPECT_EQ(s.events[4].kind, ScriptEvent::Kind::CloseView);
  EXPECT_EQ(s.events[4].first, 14);
}

TEST(ParseScript, AcceptsTheLimits) {
  const Script s = Parse("1 keys 0,255\n7-7 keys 1\n2147483647 go 138\n");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[1].last, 7);
  EXPECT_EQ(s.events[2].first, kMaxScriptFrame);
  EXPECT_EQ(s.events[2].value, 138);
}

TEST(ParseScript, SeveralLinesMayNameOneFrame) {
  const Script s = Parse("3 sync 0\n3 go 5\n3-6 keys 2\n4 close-view\n");
  EXPECT_EQ(s.events.size(), 4u);
}

TEST(ParseScript, EmptyScriptHasNoEvents) { EXPECT_TRUE(Parse("# nothing\n\n").events.empty()); }

struct BadLine {
  const char* text;
  const char* why;
};

class MalformedLine : public testing::TestWithParam<BadLine> {};

// Each bad line comes after a good one, so the error must name line 2.
TEST_P(MalformedLine, IsAnErrorNamingItsLine) {
  try {
    Parse(std::string("1 go 2\n") + GetParam().text + "\n3 go 4\n");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(std::string(e.what()).rfind("line 2: ", 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedLine,
    testing::Values(BadLine{"4 jump", "unknown event"}, BadLine{"4", "no event"},
                    BadLine{"x go 2", "frame not a number"}, BadLine{"-1 go 2", "negative frame"},
                    BadLine{"+4 go 2", "signed frame"}, BadLine{"4.5 go 2", "fractional frame"},
                    BadLine{"2147483648 go 2", "frame out of range"},
                    BadLine{"99999999999999999999999 go 2", "huge frame"},
                    BadLine{"9-4 keys 2", "last before first"}, BadLine{"4- keys 2", "no last"},
                    BadLine{"4-5 go 2", "range for go"}, BadLine{"4-5 close-view", "range"},
                    BadLine{"0 keys 2", "keys in frame 0"}, BadLine{"4 keys", "no codes"},
                    BadLine{"4 keys 256", "code too big"}, BadLine{"4 keys -1", "code negative"},
                    BadLine{"4 keys 2,,3", "empty code"}, BadLine{"4 keys 2,", "trailing comma"},
                    BadLine{"4 keys 2 3", "two arguments"}, BadLine{"4 keys a", "code not number"},
                    BadLine{"4 go 0", "position below 1"}, BadLine{"4 go 139", "position above"},
                    BadLine{"4 go", "no position"}, BadLine{"4 go 2 3", "extra argument"},
                    BadLine{"4 go 2x", "trailing text"}, BadLine{"4 sync 2", "sync not 0/1"},
                    BadLine{"4 sync", "sync no value"}, BadLine{"4 sync 01", "sync 01"},
                    BadLine{"4 close-panel now", "argument to close-panel"},
                    BadLine{"4 close-view 1", "argument to close-view"},
                    BadLine{"0 go 2", "frame before the line above"}),
    [](const testing::TestParamInfo<BadLine>& info) {
      return "Case" + std::to_string(info.index);
    });

}  // namespace
