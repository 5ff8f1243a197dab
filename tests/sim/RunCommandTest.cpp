// The runner's command line and its output lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim/Commands.h"

namespace {

struct Result {
  int status;
  std::vector<std::string> lines;
  std::string err;
};

Result RunSim(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  // The braces matter: a braced list is evaluated from left to right, so err.str() is read after
  // RunCommand has filled the stream.
  Result r{RunCommand(args, out, err), {}, err.str()};
  std::istringstream in(out.str());
  // Output that is empty gives no lines at all, and the last newline adds no empty one, so the
  // count of lines is the count of frames printed.
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

// Splits at tabs only, so the blank before a non-negative number stays in the field and the tests
// compare it too.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
  return fields;
}

class ScriptFile {
 public:
  // The file is named after the running test, so it can only be made inside one. Two objects in
  // the same test share a path, and the later one overwrites the earlier one's text: run each
  // script before making the next.
  explicit ScriptFile(const std::string& text)
      : path_(testing::TempDir() + "ascentor_run_" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt") {
    std::ofstream(path_) << text;
  }
  ~ScriptFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(RunCommand, PrintsOneLinePerFrameWithTheReportsOwnText) {
  const ScriptFile script("1 go 10\n");
  const Result r = RunSim({script.Path(), "--frames", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 4u);
  // Frame 1: the car at rest at the lobby; the camera where start-up put it.
  EXPECT_EQ(Fields(r.lines[0]),
            (std::vector<std::string>{"1", " 0", " 0", "-1", " 0", " 0", " 0", " 0", "0", "0",
                                      "10", "90"}));
  // Frame 3, the trip's second: speed 0.25 after the first, car moved 0.05, camera with it.
  EXPECT_EQ(Fields(r.lines[2]),
            (std::vector<std::string>{"3", " 0.25", " 1", "-1", " 0", " 275", " 240", " 0.05",
                                      "0.05", "0", "10.05", "90"}));
  // The car rises 0.05 in frame 3 and twice that in frame 4, as its speed builds up: 0.05 + 0.1 =
  // 0.15.
  EXPECT_EQ(Fields(r.lines[3])[8], "0.15");
}

TEST(RunCommand, WithoutAScriptRunsTheFramesAsked) {
  EXPECT_EQ(RunSim({"--frames", "3"}).lines.size(), 3u);
  EXPECT_TRUE(RunSim({"--frames", "0"}).lines.empty());
}

// The car placed at storey 137 (height 3450, floor index 137) stands there from frame 2 on; the
// lobby requested in frame 2's event step starts a down trip in frame 3.
TEST(RunCommand, CarAtPlacesTheCarForFrameTwoOn) {
  const ScriptFile script("2 go 1\n");
  const Result r = RunSim({script.Path(), "--frames", "3", "--car-at", "3450"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(Fields(r.lines[0])[8], "0");
  EXPECT_EQ(Fields(r.lines[1]),
            (std::vector<std::string>{"2", " 0", " 0", " 137", " 3450", " 0", " 0", " 0", "3450",
                                      "0", "10", "90"}));
  EXPECT_EQ(Fields(r.lines[2])[2], "-1");
}

TEST(RunCommand, QuietPrintsOnlyTheLastFrame) {
  const Result r = RunSim({"--frames", "50", "--quiet"});
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(Fields(r.lines[0])[0], "50");
}

TEST(RunCommand, EndsAsTheLoopDoes) {
  // Escape held in frame 5: the loop is left at that frame's exit test.
  const ScriptFile escape("5 keys Escape\n");
  // Frame 5 is left before its line is printed, which leaves 4 lines. A close-view, below, lets
  // its own frame finish, so 7 gives 7.
  EXPECT_EQ(RunSim({escape.Path(), "--frames", "100"}).lines.size(), 4u);
  const ScriptFile close("7 close-view\n");
  EXPECT_EQ(RunSim({close.Path()}).lines.size(), 7u);
  // Closed in start-up's event step: no frame runs.
  const ScriptFile early("0 close-view\n");
  EXPECT_TRUE(RunSim({early.Path()}).lines.empty());
}

TEST(RunCommand, KeysActOnlyInTheirFrames) {
  // Home rises the camera by 1 in frames 2 and 3 only.
  const ScriptFile script("2-3 keys Home\n");
  const Result r = RunSim({script.Path(), "--frames", "5"});
  ASSERT_EQ(r.lines.size(), 5u);
  const std::vector<std::string> heights{"10", "11", "12", "12", "12"};
  // Field 10 is the camera's height: 10 at the start, then one more in each of the two frames with
  // the key down.
  for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_EQ(Fields(r.lines[i])[10], heights[i]);
}

TEST(RunCommand, ReadsTheScriptFromStandardInput) {
  std::istringstream in("1 go 2\n3 close-view\n");
  std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
  const Result r = RunSim({"-"});
  // Must be put back before the local stream ends, or std::cin would keep a pointer to a destroyed
  // buffer.
  std::cin.rdbuf(saved);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.lines.size(), 3u);
}

TEST(RunCommand, MalformedScriptRunsNothing) {
  const ScriptFile script("1 go 2\n2 go 200\n");
  const Result r = RunSim({script.Path(), "--frames", "5"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST(RunCommand, BadArgumentsAreUsageErrors) {
  // The first list names its type because the element type can't be deduced from nested braces
  // alone. The 20-digit count is too large for a 64-bit integer.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--frames"}, {"--frames", "-3"}, {"--frames", "x"},
        {"--frames", "99999999999999999999"}, {"--bogus"}, {"a.txt", "b.txt"},
        {"no-such-script-file.txt"}}) {
    const Result r = RunSim(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_TRUE(r.lines.empty());
  }
}

}  // namespace
