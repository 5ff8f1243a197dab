// ascentor-sim's command line: help on stdout with status 0, and a clear message with status 2
// for every bad option or value.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/session/FrameTrace.h"
#include "app/session/ScriptKeys.h"
#include "tools/sim/Commands.h"

namespace {

// The two streams are kept apart so that a test can demand that a message went to one and nothing
// to the other.
struct Result {
  int status;
  std::string out, err;
};

// Runs the tool inside the test process, with string streams in place of stdout and stderr. The
// arguments start at the command; the program's name is not among them.
Result Sim(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = SimMain(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(SimHelp, ListsCommandsOptionsScriptColumnsAndKeys) {
  // Help is given on its own or after a known command. After an unknown command it is refused, as
  // the BadSimCommandLine table checks.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"run", "--help"}, {"chart", "-h"}}) {
    const Result r = Sim(args);
    ASSERT_EQ(r.status, 0) << args[0];
    EXPECT_TRUE(r.err.empty());
    for (const char* word : {"run", "chart", "panels", "--frames", "--quiet", "--header", "-o",
                             "--version", " keys ", " go ", " sync ", "close-panel", "close-view",
                             "Example", "code:", "Exit status"})
      EXPECT_NE(r.out.find(word), std::string::npos) << word;
    // Each name is looked for with the character that follows it: a blank after Escape, a comma
    // after the others. Changing the order or punctuation of the key list in the help can
    // therefore break this check.
    for (const NamedKey& key : kNamedKeys)
      EXPECT_NE(r.out.find(std::string(key.name) + (key.name == "Escape" ? " " : ",")),
                std::string::npos) << key.name;
    // The column names come from the real header line, so a column added there without a word in
    // the help fails here.
    std::istringstream columns(FrameLineHeader());
    for (std::string column; std::getline(columns, column, '\t');) {
      // Splitting at tabs leaves the newline on the last column, and with it the name would not be
      // found in the help.
      if (!column.empty() && column.back() == '\n') column.pop_back();
      EXPECT_NE(r.out.find(column), std::string::npos) << column;
    }
  }
}

TEST(SimHelp, TheExampleIsAScriptThatRuns) {
  const std::string help = Sim({"--help"}).out;
  // The script lines are the indented lines that begin with a frame number.
  std::istringstream lines(help.substr(help.find("Example")));
  std::string script;
  for (std::string line; std::getline(lines, line);) {
    // The size is checked first so that line[2] exists. The cast is needed because isdigit is
    // undefined for negative char values.
    const bool scriptLine = line.size() > 2 && line.rfind("  ", 0) == 0 &&
                            std::isdigit(static_cast<unsigned char>(line[2]));
    if (scriptLine) script += line + "\n";
    // Stops at the first other line once the script has begun, so numbered lines further down the
    // help are not taken in. Lines before the script are just passed over.
    if (!scriptLine && !script.empty()) break;
  }
  // Stops here if the example was not found or no longer ends by Escape, before anything is run.
  ASSERT_NE(script.find("keys Escape"), std::string::npos) << script;
  const std::string path = testing::TempDir() + "ascentor_help_example.txt";
  // The temporary stream is closed at the end of this statement, so the whole script is on disk
  // before the tool opens it.
  std::ofstream(path) << script;
  const Result r = Sim({"run", path, "--quiet"});
  // Removed before the checks, so a failing one does not leave the file behind.
  std::remove(path.c_str());
  EXPECT_EQ(r.status, 0) << r.err;
  // With --quiet the output must begin with this very line. Changing the example in the help means
  // working out these numbers again.
  EXPECT_EQ(r.out.rfind("199\t 0\t 0\t 10\t", 0), 0u) << r.out;  // at rest on storey 10
}

TEST(SimVersion, NamesTheProgramAndItsVersion) {
  const Result r = Sim({"--version"});
  EXPECT_EQ(r.status, 0);
  // The version is joined to the text by the compiler, so ASCENTOR_VERSION must be defined as a
  // string literal.
  EXPECT_EQ(r.out, "ascentor-sim " ASCENTOR_VERSION "\n");
}

TEST(SimRun, HeaderNamesTheColumnsOfTheLinesThatFollow) {
  const Result r = Sim({"run", "--frames", "2", "--header"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(FrameLineHeader(), 0), 0u);
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  // One header line and two frames make three lines.
  ASSERT_EQ(all.size(), 3u);
  // Equal numbers of tabs mean equal numbers of columns, so every value has a heading.
  EXPECT_EQ(std::count(all[0].begin(), all[0].end(), '\t'), std::count(all[1].begin(), all[1].end(), '\t'));
}

TEST(SimRun, OptionsTakeTheirValueAfterAnEqualsSign) {
  EXPECT_EQ(Sim({"run", "--frames=3"}).out, Sim({"run", "--frames", "3"}).out);
}

struct BadCommandLine {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // part of what the error must say
};

class BadSimCommandLine : public testing::TestWithParam<BadCommandLine> {};

TEST_P(BadSimCommandLine, IsStatusTwoWithAMessageAndNoOutput) {
  // Works on a copy, since the test parameter is const and the "DIR" entry has to be replaced.
  std::vector<std::string> args = GetParam().args;
  // "DIR" stands for a folder that exists.
  for (std::string& arg : args)
    if (arg == "DIR") arg = testing::TempDir();
  const Result r = Sim(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty()) << r.out;
  // A "starts with" check: the message must open with the program's name.
  EXPECT_EQ(r.err.rfind("ascentor-sim", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // Matters for the case with 100000 letters: quoting the whole word would go far past this, so
  // the tool has to shorten it.
  EXPECT_LT(r.err.size(), 400u) << r.err;
}

// The message parts show which fault is reported. "--frames=" counts as an empty value, while
// "--frames" at the end has none. 2147483648 is one above the largest frame count. "-o" and
// "--output" are one option, so using both is giving it twice. The long word is 100002 bytes
// because its two dashes count.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSimCommandLine,
    testing::Values(
        BadCommandLine{"NoCommand", {}, "no command given: run, chart or panels"},
        BadCommandLine{"UnknownCommand", {"walk"}, "unknown command \"walk\""},
        BadCommandLine{"UnknownCommandWithHelp", {"bogus", "--help"}, "unknown command \"bogus\""},
        BadCommandLine{"UnknownCommandWithShortHelp", {"bogus", "-h"}, "unknown command \"bogus\""},
        BadCommandLine{"UnknownOptionAsCommandWithHelp", {"--frames", "--help"}, "unknown command \"--frames\""},
        BadCommandLine{"RunWithNothingToRun", {"run"}, "give a SCRIPT (or - to read it from standard input), --frames N"},
        BadCommandLine{"RunQuietAlone", {"run", "--quiet"}, "nothing to run"},
        BadCommandLine{"FramesWithoutValue", {"run", "--frames"}, "--frames needs a number"},
        BadCommandLine{"FramesNegative", {"run", "--frames", "-3"}, "not \"-3\""},
        BadCommandLine{"FramesNotANumber", {"run", "--frames", "ten"}, "not \"ten\""},
        BadCommandLine{"FramesTooMany", {"run", "--frames", "2147483648"}, "0 to 2147483647"},
        BadCommandLine{"FramesHuge", {"run", "--frames", "99999999999999999999999"}, "0 to 2147483647"},
        BadCommandLine{"FramesEmptyAfterEquals", {"run", "--frames="}, "not \"\""},
        BadCommandLine{"FramesTwice", {"run", "--frames", "1", "--frames", "2"}, "given twice"},
        BadCommandLine{"UnknownOption", {"run", "--fast"}, "unknown option \"--fast\""},
        BadCommandLine{"UnknownShortOption", {"run", "-q"}, "unknown option \"-q\""},
        BadCommandLine{"QuietWithAValue", {"run", "--quiet=yes", "--frames", "1"}, "--quiet takes no value"},
        BadCommandLine{"TwoScripts", {"run", "a.txt", "b.txt"}, "takes one script"},
        BadCommandLine{"OutputForRun", {"run", "--frames", "1", "-o", "x.svg"}, "unknown option \"-o\""},
        BadCommandLine{"NoSuchScript", {"run", "no-such-script.txt"}, "cannot read the script \"no-such-script.txt\": No such file"},
        BadCommandLine{"ScriptIsAFolder", {"run", "DIR"}, "it is a folder"},
        BadCommandLine{"ChartWithoutOutput", {"chart", "--frames", "5"}, "give -o FILE.svg or -o FILE.png"},
        BadCommandLine{"ChartOutputWithoutName", {"chart", "--frames", "5", "-o"}, "-o needs a file name"},
        BadCommandLine{"ChartOutputOfAnotherKind", {"chart", "--frames", "5", "-o", "trip.pdf"}, "FILE.svg or FILE.png"},
        BadCommandLine{"ChartOutputTwice", {"chart", "--frames", "5", "-o", "a.svg", "--output", "b.png"}, "given twice"},
        BadCommandLine{"ChartQuiet", {"chart", "--frames", "5", "-o", "a.svg", "--quiet"}, "unknown option \"--quiet\""},
        BadCommandLine{"ChartWithNothingToRun", {"chart", "-o", "a.svg"}, "nothing to run"},
        BadCommandLine{"PanelsWithAnArgument", {"panels", "--frames"}, "panels takes none"},
        BadCommandLine{"LongWordIsCut", {"run", "--" + std::string(100000, 'x')}, "...\" (100002 bytes)"}),
    [](const testing::TestParamInfo<BadCommandLine>& info) { return std::string(info.param.name); });

TEST(SimRun, AScriptThatNeverEndsTheRunNeedsFrames) {
  const std::string path = testing::TempDir() + "ascentor_never_ends.txt";
  // A lone go neither closes the view nor presses Escape, so nothing in this script would stop the
  // run.
  std::ofstream(path) << "1 go 10\n";
  const Result r = Sim({"run", path});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("never ends the run"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--frames N"), std::string::npos) << r.err;
  // The same script is accepted once --frames sets an end, so the refusal is about the missing end
  // and not about the script. The file is removed only after this second run has read it.
  const Result bounded = Sim({"run", path, "--frames", "3"});
  std::remove(path.c_str());
  EXPECT_EQ(bounded.status, 0);
}

}  // namespace
