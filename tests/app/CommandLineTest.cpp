// The program's command line: its own options, Qt's left for Qt, and status 2 with a message
// for anything else.
#include "app/session/CommandLine.h"

#include <gtest/gtest.h>

#include "app/session/ScriptKeys.h"

namespace {

TEST(ProgramCommandLine, NoArgumentsRunsAsEver) {
  const ProgramCommand c = ParseProgramCommandLine({});
  // An exitStatus that tests false means that the program is to run on.
  EXPECT_FALSE(c.exitStatus);
  EXPECT_FALSE(c.options.record || c.options.trace || c.options.replay);
}

TEST(ProgramCommandLine, ReadsTheSessionFiles) {
  // Mixes the two spellings on purpose: the value as the next argument, and the value after an
  // equals sign.
  const ProgramCommand c =
      ParseProgramCommandLine({"--record", "a.txt", "--trace=b.txt", "--replay", "c.txt"});
  // Stops here on a rejected line, so that the parser's message is shown instead of three option
  // mismatches.
  ASSERT_FALSE(c.exitStatus) << c.err;
  EXPECT_EQ(c.options.record, "a.txt");
  EXPECT_EQ(c.options.trace, "b.txt");
  EXPECT_EQ(c.options.replay, "c.txt");
}

TEST(ProgramCommandLine, LeavesQtsOwnOptionsToQt) {
  // The rows cover one dash and two, a value in the next word or after an equals sign, an option
  // without a value, and a Qt option beside one of the program's own.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-platform", "offscreen"}, {"--platform", "xcb", "--trace", "t"},
        {"-style=fusion"}, {"-reverse"}, {"-qwindowgeometry", "696x528+0+0"}}) {
    const ProgramCommand c = ParseProgramCommandLine(args);
    EXPECT_FALSE(c.exitStatus) << args[0] << ": " << c.err;
  }
  // The value of a Qt option is Qt's, even when it looks like one of the program's.
  EXPECT_FALSE(ParseProgramCommandLine({"-platform", "--record"}).options.record);
}

TEST(ProgramCommandLine, HelpIsOnStandardOutputWithStatusZero) {
  for (const char* flag : {"--help", "-h"}) {
    // The valid --record comes first, which shows that a later help flag still wins over options
    // already read.
    const ProgramCommand c = ParseProgramCommandLine({"--record", "x", flag});
    ASSERT_EQ(c.exitStatus, 0);
    EXPECT_TRUE(c.err.empty());
    // Only key words are looked up, so the help can be reworded freely. The spaces around words
    // such as " go " keep them from matching inside longer words.
    for (const char* word : {"--record FILE", "--trace FILE", "--replay FILE", "--version",
                             "ascentor-sim run", "Escape", "PageUp", "F1", "Sync", " keys ",
                             " go ", " sync ", "close-panel", "close-view", "code:", "Example",
                             "CameraZ", "Exit status"})
      EXPECT_NE(c.out.find(word), std::string::npos) << word;
  }
}

TEST(ProgramCommandLine, VersionNamesTheProgram) {
  const ProgramCommand c = ParseProgramCommandLine({"--version"});
  EXPECT_EQ(c.exitStatus, 0);
  // Compares the whole output, so extra text fails too. ASCENTOR_VERSION must be a string literal,
  // because it is joined to its neighbours at compile time.
  EXPECT_EQ(c.out, "ascentor " ASCENTOR_VERSION "\n");
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The message is a fragment of the expected error, not all of it.
struct BadCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class BadProgramCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadProgramCommandLine, IsStatusTwoWithAMessage) {
  const ProgramCommand c = ParseProgramCommandLine(GetParam().args);
  EXPECT_EQ(c.exitStatus, 2);
  EXPECT_TRUE(c.out.empty());
  // rfind from position 0 can match only at the very start, so this is a prefix check.
  EXPECT_EQ(c.err.rfind("ascentor: ", 0), 0u) << c.err;
  EXPECT_NE(c.err.find(GetParam().message), std::string::npos) << c.err;
  EXPECT_NE(c.err.find("ascentor --help"), std::string::npos) << c.err;
}

// RecordTwice names two different files, so it cannot fail merely for sharing one; the two cases
// after it do share a name. The last case looks for the end of the shortened word, where the full
// length of 5000 bytes must still be given.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadProgramCommandLine,
    testing::Values(
        BadCase{"UnknownOption", {"--fullscreen"}, "unknown option \"--fullscreen\""},
        BadCase{"UnknownShortOption", {"-x"}, "unknown option \"-x\""},
        BadCase{"AnArgument", {"tower.txt"}, "unexpected argument \"tower.txt\""},
        BadCase{"RecordWithoutFile", {"--record"}, "--record needs a file name"},
        BadCase{"TraceWithEmptyFile", {"--trace="}, "--trace needs a file name"},
        BadCase{"ReplayWithoutFile", {"--trace", "t", "--replay"}, "--replay needs a file name"},
        BadCase{"RecordTwice", {"--record", "a", "--record", "b"}, "--record is given twice"},
        BadCase{"RecordAndTraceOneFile", {"--record", "a", "--trace", "a"}, "name the same file"},
        BadCase{"ReplayOverwritten", {"--replay", "s", "--record", "s"}, "would write over"},
        BadCase{"QtOptionWithoutValue", {"-platform"}, "\"-platform\" needs a value"},
        BadCase{"LongWordIsCut", {std::string(5000, 'z')}, "...\" (5000 bytes)"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

}  // namespace
