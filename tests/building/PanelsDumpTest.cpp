/*
 * Holds the text that PanelsCommand prints against the tower itself. SetUp captures the output and
 * cuts it into lines; the main test then walks those lines and BuiltTower().Panels() in step,
 * comparing field by field.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_tower/TowerFixture.h"
#include "tools/sim/Commands.h"

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  // getline yields no empty part after a final separator, so it is added here: "a,b," gives three
  // parts. SetUp needs this to see the last newline.
  if (!text.empty() && text.back() == sep) parts.emplace_back();
  return parts;
}

// The number in a field, checking that it is the shortest text for its float.
float Field(const std::string& text) {
  float value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be consumed, so "0.5x" fails, and so does an empty field.
  EXPECT_TRUE(parsed.ec == std::errc() && parsed.ptr == text.data() + text.size()) << text;
  char shortest[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // "0.10" is refused in favour of "0.1".
  const auto printed = std::to_chars(shortest, shortest + sizeof shortest, value);
  EXPECT_EQ(std::string(shortest, printed.ptr), text);
  return value;
}

class PanelsDump : public testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    ASSERT_EQ(PanelsCommand({}, out, err), 0) << err.str();
    lines_ = Split(out.str(), '\n');
    // Every line, the last included, ends with a newline.
    ASSERT_FALSE(lines_.empty());
    ASSERT_EQ(lines_.back(), "");
    lines_.pop_back();
  }
  std::vector<std::string> lines_;
};

TEST_F(PanelsDump, ListsLinesAndPanelsInTheOrderTheEngineGotThem) {
  // The 7 are the title and the six progress lines.
  ASSERT_EQ(lines_.size(), 3316u + 7u);
  EXPECT_EQ(lines_[0], "# Ascentor 0.3 Alpha");
  EXPECT_EQ(lines_[1], "# Processing Main Floor...");
  EXPECT_EQ(lines_[2], "floor,Room,Marble4,-150,-93.75,150,93.75,0,,50,31");
  // Two "# " lines and the lobby's 36 panels come before this one.
  EXPECT_EQ(lines_[38], "# Processing Floors 2 to 39...");
  EXPECT_EQ(lines_.back(), "wall,Elevator1,Wood1,-28,-16,-28,-30,19.5,0.1,2,2");

  // Every panel line matches, field by field, the panel the engine holds at that place.
  const auto& panels = BuiltTower().Panels();
  std::size_t next = 0;
  for (const std::string& line : lines_) {
    if (line.starts_with("# ")) continue;
    // Stops before reading past the end if the listing has more panels than the tower.
    ASSERT_LT(next, panels.size());
    const ReceivedPanel& p = panels[next++];
    const auto f = Split(line, ',');
    ASSERT_EQ(f.size(), 11u) << line;
    const bool wall = p.record.kind == PanelRecord::Kind::Wall;
    EXPECT_EQ(f[0], wall ? "wall" : "floor");
    EXPECT_EQ(f[1], p.group);
    EXPECT_EQ(f[2], p.texture);
    EXPECT_EQ(Field(f[3]), p.record.x1);
    EXPECT_EQ(Field(f[4]), p.record.z1);
    EXPECT_EQ(Field(f[5]), p.record.x2);
    EXPECT_EQ(Field(f[6]), p.record.z2);
    if (wall) {
      EXPECT_EQ(Field(f[7]), p.record.height);
      EXPECT_EQ(Field(f[8]), p.record.altitude);
    } else {
      // A floor has no height: its altitude takes the wall's height column and the next stays
      // empty, which keeps the tile counts in the same columns.
      EXPECT_EQ(Field(f[7]), p.record.altitude);
      EXPECT_EQ(f[8], "");
    }
    EXPECT_EQ(Field(f[9]), p.record.tileU);
    EXPECT_EQ(Field(f[10]), p.record.tileV);
  }
  // Catches a listing that ends too early, which the loop alone would pass.
  EXPECT_EQ(next, panels.size());
}

TEST_F(PanelsDump, RefusesArguments) {
  std::ostringstream out, err;
  EXPECT_EQ(PanelsCommand({"extra"}, out, err), 2);
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
