// The layering table against the tree: every include and every link of the real build, and
// violations planted in small trees and in copies of the link graph, which must be found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/layering/IncludeCheck.h"
#include "tests/layering/LayerTable.h"
#include "tests/layering/LinkCheck.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// As many messages as `expected` starts, each beginning with its start.
void ExpectStarts(const std::vector<std::string>& messages,
                  const std::vector<const char*>& expected) {
  ASSERT_EQ(messages.size(), expected.size()) << Joined(messages);
  for (std::size_t i = 0; i < messages.size(); ++i)
    EXPECT_EQ(messages[i].rfind(expected[i], 0), 0u) << messages[i];
}

const LayerTable& RealTable() {
  static const LayerTable table =
      ParseLayerTable(ReadFile(fs::path(ASCENTOR_SOURCE_DIR) / "cmake" / "Layers.txt"));
  return table;
}

// The part of the scratch folders' names that keeps this run's apart from another's at the
// same time.
const std::string& RunTag() {
  static const std::string tag = std::to_string(std::random_device{}());
  return tag;
}

// A folder of its own under the test's temporary folder, emptied first and removed after.
class ScratchTree {
 public:
  explicit ScratchTree(const std::string& name)
      : root_(fs::path(testing::TempDir()) / ("layering_" + RunTag() + "_" + name)) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~ScratchTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const fs::path& Root() const { return root_; }
  void Add(const std::string& file, const std::string& text = "") { WriteFile(root_ / file, text); }

 private:
  fs::path root_;
};

std::string IncludeLine(const std::string& header) { return "#include \"" + header + "\"\n"; }

// --- the real tree -------------------------------------------------------------------------

TEST(TheTree, TableIsSound) {
  EXPECT_EQ(Joined(TableProblems(RealTable())), "");
}

TEST(TheTree, EveryIncludeIsOneItsFolderMayUse) {
  const IncludeReport report = CheckIncludes(RealTable(), ASCENTOR_SOURCE_DIR);
  const auto checked = [&](const std::string& file) {
    return std::find(report.files.begin(), report.files.end(), file) != report.files.end();
  };
  // The sources at the bottom, at the top and in the tests are among those read, and no build
  // tree's.
  for (const char* file : {"engine/Scene.h", "elevator/ElevatorSteps.cpp", "app/qt/main.cpp",
                           "tests/layering/LayeringTest.cpp", "bench/core/CoreBench.cpp"})
    EXPECT_TRUE(checked(file)) << file;
  for (const std::string& file : report.files) EXPECT_NE(file.rfind("build/", 0), 0u) << file;
  EXPECT_EQ(Joined(report.violations), "");
}

TEST(TheTree, EveryLinkIsOneItsRowLists) {
  const std::string links = ReadFile(ASCENTOR_LINKS_FILE);
  // The graph holds the libraries at the bottom and at the top, and this very test.
  for (const char* target : {"ascentor_engine ", "ascentor_app_session ", "layering_test "})
    EXPECT_NE(("\n" + links).find(std::string("\n") + target), std::string::npos) << target;
  EXPECT_EQ(Joined(LinkViolations(RealTable(), links)), "");
}

TEST(TheTree, ReadmeShowsTheTable) {
  const std::string readme = ReadFile(fs::path(ASCENTOR_SOURCE_DIR) / "README.md");
  const std::string table = LayerTableMarkdown(RealTable());
  EXPECT_NE(readme.find("\n" + table + "\n"), std::string::npos)
      << "The README's layering section must hold the table as it is now:\n" << table;
}

// --- includes planted in a tree laid out like ours, judged by the real table -----------------

struct PlantedInclude {
  const char* name;
  const char* file;    // the planted source file
  const char* header;  // the header it includes, made in the tree
  bool allowed;
};

class PlantedIncludes : public testing::TestWithParam<PlantedInclude> {};

TEST_P(PlantedIncludes, AreJudgedByTheRealTable) {
  const PlantedInclude& c = GetParam();
  ScratchTree tree(std::string("planted_") + c.name);
  tree.Add(c.header);
  tree.Add(c.file, IncludeLine(c.header));
  const std::vector<std::string> violations = CheckIncludes(RealTable(), tree.Root()).violations;
  if (c.allowed) {
    EXPECT_EQ(Joined(violations), "");
  } else {
    ASSERT_EQ(violations.size(), 1u) << Joined(violations);
    EXPECT_NE(violations[0].find(std::string(c.file) + " includes \"" + c.header + "\""),
              std::string::npos)
        << violations[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PlantedIncludes,
    testing::Values(
        // The elevator links the engine and lies below the control panel.
        PlantedInclude{"ElevatorUsesEngine", "elevator/Planted.cpp", "engine/Camera.h", true},
        PlantedInclude{"ElevatorUsesPanel", "elevator/Planted.cpp", "panel/PanelControls.h", false},
        // Siblings and what lies above are out of reach.
        PlantedInclude{"BuildingUsesElevator", "building/Planted.cpp", "elevator/CarState.h",
                       false},
        PlantedInclude{"EngineUsesBuilding", "engine/Planted.cpp", "building/Panels.h", false},
        PlantedInclude{"EngineUsesItsGlDevice", "engine/Planted.cpp", "engine/gl/GlBackend.h",
                       false},
        // Through what is linked, what that may use.
        PlantedInclude{"AppUsesEngineThroughBuilding", "app/Planted.cpp", "engine/Engine.h", true},
        PlantedInclude{"SessionUsesPacingThroughApp", "app/session/Planted.h",
                       "pacing/FrameLimiter.h", true},
        // The visibility may use the engine's panel records and vectors, and nothing else of it;
        // what links the visibility inherits just that.
        PlantedInclude{"VisibilityUsesPanelRecord", "engine/visibility/Planted.cpp",
                       "engine/PanelRecord.h", true},
        PlantedInclude{"VisibilityUsesEngine", "engine/visibility/Planted.cpp", "engine/Engine.h",
                       false},
        PlantedInclude{"DrawUsesVector3", "engine/draw/Planted.cpp", "engine/Vector3.h", true},
        PlantedInclude{"DrawUsesScene", "engine/draw/Planted.cpp", "engine/Scene.h", false},
        PlantedInclude{"DrawUsesGl", "engine/draw/Planted.cpp", "engine/gl/GlBackend.h", false},
        // The frame builder between the draw list and the devices.
        PlantedInclude{"FrameUsesDraw", "engine/frame/Planted.cpp", "engine/draw/DrawList.h", true},
        PlantedInclude{"FrameUsesScene", "engine/frame/Planted.cpp", "engine/Scene.h", true},
        PlantedInclude{"FrameUsesGl", "engine/frame/Planted.cpp", "engine/gl/GlBackend.h", false},
        // Tests and benchmarks by their folder's row.
        PlantedInclude{"DrawTestUsesVisibility", "tests/draw/Planted.cpp",
                       "engine/visibility/Box3.h", true},
        PlantedInclude{"DrawTestUsesGl", "tests/draw/Planted.cpp", "engine/gl/GlBackend.h", false},
        PlantedInclude{"PanelTestUsesCaseNames", "tests/panel/Planted.cpp",
                       "tests/support/case_names/CaseName.h", true},
        PlantedInclude{"PacingTestUsesCaseNames", "tests/pacing/Planted.cpp",
                       "tests/support/case_names/CaseName.h", false},
        PlantedInclude{"CoreBenchUsesSimulation", "bench/core/Planted.cpp",
                       "tools/sim/Simulation.h", true},
        PlantedInclude{"CoreBenchUsesGl", "bench/core/Planted.cpp", "engine/gl/GlBackend.h",
                       false},
        // A library must not reach into the tests.
        PlantedInclude{"AppUsesTestSupport", "app/Planted.cpp", "tests/support/tower/TowerPoses.h",
                       false}),
    [](const testing::TestParamInfo<PlantedInclude>& info) { return info.param.name; });

// --- the include rules, on a table of three rows --------------------------------------------

constexpr const char* kSmallTable =
    "low    low\n"
    "mid    mid   low(Open.h)\n"
    "top    top   mid\n"
    "*      top/tests  top\n";

struct IncludeRule {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // path, text
  std::vector<const char*> expected;                       // the start of each violation
};

class IncludeRules : public testing::TestWithParam<IncludeRule> {};

TEST_P(IncludeRules, FindWhatTheTableForbids) {
  const IncludeRule& c = GetParam();
  // The tree checked is source/ in the scratch folder, so that a file can lie outside it.
  ScratchTree tree(std::string("rules_") + c.name);
  for (const auto& [path, text] : c.files) tree.Add(std::string("source/") + path, text);
  const std::vector<std::string> violations =
      CheckIncludes(ParseLayerTable(kSmallTable), tree.Root() / "source").violations;
  ExpectStarts(violations, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SmallTable, IncludeRules,
    testing::Values(
        IncludeRule{"BesideTheFile",
                    {{"top/Near.h", ""}, {"top/A.cpp", "#include \"Near.h\"\n"}},
                    {}},
        IncludeRule{"OnlyTheNamedHeaders",
                    {{"low/Open.h", ""},
                     {"low/Closed.h", ""},
                     {"mid/A.cpp", "#include \"low/Open.h\"\n#include \"low/Closed.h\"\n"}},
                    {"mid/A.cpp includes \"low/Closed.h\" of low/"}},
        IncludeRule{"NamedHeadersPassOnAsNamed",
                    {{"low/Open.h", ""},
                     {"low/Closed.h", ""},
                     {"top/A.cpp", "#include \"low/Open.h\"\n#include \"low/Closed.h\"\n"},
                     {"top/tests/T.cpp", "#include \"low/Open.h\"\n#include \"low/Closed.h\"\n"}},
                    {"top/A.cpp includes \"low/Closed.h\"",
                     "top/tests/T.cpp includes \"low/Closed.h\""}},
        IncludeRule{"NoWayUp",
                    {{"top/Top.h", ""}, {"low/A.cpp", "#include \"top/Top.h\"\n"}},
                    {"low/A.cpp includes \"top/Top.h\" of top/"}},
        // A folder with a row of its own is not its parent's, either way.
        IncludeRule{"SubfolderIsNotTheParent",
                    {{"top/tests/T.h", ""},
                     {"top/A.cpp", "#include \"top/tests/T.h\"\n"},
                     {"top/tests/B.cpp", "#include \"top/tests/T.h\"\n"}},
                    {"top/A.cpp includes \"top/tests/T.h\" of top/tests/"}},
        // The directive's spellings; a commented-out one and an angle include are not checked.
        IncludeRule{"Spellings",
                    {{"top/Top.h", ""},
                     {"low/A.cpp",
                      "  #  include \"top/Top.h\"\n#include<vector>\n// #include \"top/Top.h\"\n"
                      "#include \"top/Top.h\" // again\n"}},
                    {"low/A.cpp includes \"top/Top.h\"", "low/A.cpp includes \"top/Top.h\""}},
        IncludeRule{"NoSuchHeader",
                    {{"top/A.cpp", "#include \"mid/Gone.h\"\n"}},
                    {"top/A.cpp includes \"mid/Gone.h\", which is no file of the tree"}},
        IncludeRule{"GeneratedMocFile", {{"top/A.cpp", "#include \"A.moc\"\n"}}, {}},
        IncludeRule{"OutsideTheTree",
                    {{"../outside.h", ""}, {"top/A.cpp", "#include \"../../outside.h\"\n"}},
                    {"top/A.cpp includes \"../../outside.h\""}},
        IncludeRule{"FileInNoFolderOfTheTable",
                    {{"elsewhere/A.cpp", ""}},
                    {"elsewhere/A.cpp lies in no folder of the layering table"}},
        // Build trees and hidden folders are not the project's sources.
        IncludeRule{"BuildTreesLeftOut",
                    {{"build/x/A.cpp", "#include \"top/Top.h\"\n"},
                     {"out/CMakeCache.txt", ""},
                     {"out/A.cpp", "#include \"top/Top.h\"\n"},
                     {".hidden/A.cpp", "#include \"top/Top.h\"\n"}},
                    {}}),
    [](const testing::TestParamInfo<IncludeRule>& info) { return info.param.name; });

// --- links planted in copies of the real link graph -----------------------------------------

// The real graph with one target's line replaced by `line`, or `line` added when no target of
// that name is in it.
std::string PlantedGraph(const std::string& line) {
  std::istringstream in(ReadFile(ASCENTOR_LINKS_FILE));
  const std::string target = line.substr(0, line.find(' '));
  std::string graph;
  bool replaced = false;
  for (std::string existing; std::getline(in, existing);) {
    if (existing.substr(0, existing.find(' ')) == target) {
      graph += line + "\n";
      replaced = true;
    } else {
      graph += existing + "\n";
    }
  }
  if (!replaced) graph += line + "\n";
  return graph;
}

struct PlantedLink {
  const char* name;
  const char* line;
  std::vector<const char*> expected;  // the start of each violation
};

class PlantedLinks : public testing::TestWithParam<PlantedLink> {};

TEST_P(PlantedLinks, AreJudgedByTheRealTable) {
  const PlantedLink& c = GetParam();
  const std::vector<std::string> violations = LinkViolations(RealTable(), PlantedGraph(c.line));
  ExpectStarts(violations, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PlantedLinks,
    testing::Values(
        PlantedLink{"ElevatorLinksPanel",
                    "ascentor_elevator elevator STATIC_LIBRARY ascentor_engine ascentor_panel",
                    {"ascentor_elevator links ascentor_panel, which its row"}},
        PlantedLink{"VisibilityLinksOpenGl",
                    "ascentor_visibility engine/visibility STATIC_LIBRARY ascentor_engine "
                    "OpenGL::GL",
                    {"ascentor_visibility links OpenGL::GL"}},
        PlantedLink{"AppLeavesOutItsLinks",
                    "ascentor_app app STATIC_LIBRARY ascentor_building ascentor_engine",
                    {"ascentor_app does not link ascentor_elevator",
                     "ascentor_app does not link ascentor_pacing",
                     "ascentor_app does not link ascentor_panel"}},
        PlantedLink{"LibraryInAnotherFolder", "ascentor_draw engine/gl STATIC_LIBRARY "
                                              "ascentor_visibility",
                    {"ascentor_draw is defined in engine/gl/"}},
        PlantedLink{"TargetWithoutRow", "ascentor_extra tools/extra STATIC_LIBRARY",
                    {"ascentor_extra (tools/extra/) has no row"}},
        PlantedLink{"TestLinksTheDevice",
                    "visibility_test tests/visibility EXECUTABLE ascentor_visibility "
                    "ascentor_engine_gl GTest::gtest GTest::gtest_main",
                    {"visibility_test links ascentor_engine_gl"}},
        PlantedLink{"LinkAsExpression",
                    "draw_test tests/draw EXECUTABLE $<$<BOOL:1>:ascentor_draw> GTest::gtest",
                    {"draw_test links \"$<$<BOOL:1>:ascentor_draw>\""}},
        // What a row lists with ? or @ may be absent, or there.
        PlantedLink{"OptionalChartAbsent",
                    "ascentor_sim_lib tools/sim STATIC_LIBRARY ascentor_app_session ascentor_chart "
                    "ascentor_engine_headless",
                    {}},
        PlantedLink{"WindowsLibraryThere", "ascentor_pacing pacing STATIC_LIBRARY winmm", {}}),
    [](const testing::TestParamInfo<PlantedLink>& info) { return info.param.name; });

// --- the links that CMake makes from a table, and a forbidden one added by hand ---------------

// A project of three interface libraries (no compiler needed) over the real cmake/Layers.cmake,
// configured by the real CMake: `high` gets its link to `low` from the table; the planted
// variant adds a link to `side` by hand.
std::string ConfiguredGraph(const std::string& name, bool plantForbiddenLink) {
  ScratchTree tree("cmake_" + name);
  const fs::path source = tree.Root() / "source";
  tree.Add("source/layers.txt",
           "low    low\n"
           "side   side\n"
           "high   high   low\n");
  tree.Add("source/CMakeLists.txt",
           "cmake_minimum_required(VERSION 3.25)\n"
           "project(Fixture NONE)\n"
           "set(ASCENTOR_LAYERS_FILE ${CMAKE_SOURCE_DIR}/layers.txt)\n"
           "include(" + fs::path(ASCENTOR_SOURCE_DIR).generic_string() + "/cmake/Layers.cmake)\n"
           "add_subdirectory(low)\nadd_subdirectory(side)\nadd_subdirectory(high)\n"
           "ascentor_write_links(${CMAKE_BINARY_DIR}/links.txt)\n");
  tree.Add("source/low/CMakeLists.txt", "add_library(low INTERFACE)\nascentor_link(low)\n");
  tree.Add("source/side/CMakeLists.txt", "add_library(side INTERFACE)\nascentor_link(side)\n");
  tree.Add("source/high/CMakeLists.txt",
           std::string("add_library(high INTERFACE)\nascentor_link(high)\n") +
               (plantForbiddenLink ? "target_link_libraries(high INTERFACE side)\n" : ""));
  const fs::path binary = tree.Root() / "binary";
  const std::string command = "\"" + std::string(ASCENTOR_CMAKE_COMMAND) + "\" -S \"" +
                              source.string() + "\" -B \"" + binary.string() + "\" > \"" +
                              (tree.Root() / "configure.log").string() + "\" 2>&1";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("the fixture project did not configure:\n" +
                             ReadFile(tree.Root() / "configure.log"));
  return ReadFile(binary / "links.txt");
}

TEST(LinksFromTheTable, AreMadeByCMakeAndCheckedAgainstIt) {
  const LayerTable table = ParseLayerTable("low low\nside side\nhigh high low\n");
  const std::string graph = ConfiguredGraph("clean", false);
  EXPECT_NE(graph.find("high high INTERFACE_LIBRARY low\n"), std::string::npos) << graph;
  EXPECT_EQ(Joined(LinkViolations(table, graph)), "");

  const std::vector<std::string> planted =
      LinkViolations(table, ConfiguredGraph("planted", true));
  ASSERT_EQ(planted.size(), 1u) << Joined(planted);
  EXPECT_EQ(planted[0].rfind("high links side, which its row", 0), 0u) << planted[0];
}

// --- the table's own faults -----------------------------------------------------------------

struct TableCase {
  const char* name;
  const char* text;
  std::vector<const char*> expected;  // the start of each problem
};

class TableRows : public testing::TestWithParam<TableCase> {};

TEST_P(TableRows, ShowTheirFaults) {
  const TableCase& c = GetParam();
  const std::vector<std::string> problems = TableProblems(ParseLayerTable(c.text));
  ExpectStarts(problems, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Small, TableRows,
    testing::Values(
        TableCase{"Sound", "ascentor_a a Qt6::Gui\nascentor_b b ascentor_a winmm@WIN32\n", {}},
        TableCase{"NameTwice", "ascentor_a a\nascentor_a b\n", {"line 2: a second row named"}},
        TableCase{"TwoProgramRowsForAFolder", "* t\n* t\n", {"line 2: a second * row for t"}},
        TableCase{"UnknownLibraryOfOurs", "ascentor_a a ascentor_gone?\n",
                  {"line 1: ascentor_a may link ascentor_gone, which has no row"}},
        TableCase{"Circle",
                  "ascentor_a a ascentor_b\nascentor_b b ascentor_c\nascentor_c c ascentor_a\n",
                  {"links in a circle: ascentor_a -> ascentor_b -> ascentor_c -> ascentor_a"}}),
    [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

TEST(TableText, ReadsEveryFormOfLink) {
  const LayerTable table = ParseLayerTable(
      "# a comment line\n"
      "lib  some/folder  plain(A.h,B.h) maybe? win@WIN32   # and a comment after a row\n");
  ASSERT_EQ(table.rows.size(), 1u);
  const LayerRow& row = table.rows[0];
  EXPECT_EQ(row.name, "lib");
  EXPECT_EQ(row.folder, "some/folder");
  EXPECT_EQ(row.line, 2);
  ASSERT_EQ(row.links.size(), 3u);
  EXPECT_EQ(row.links[0].name, "plain");
  EXPECT_EQ(row.links[0].headers, (std::vector<std::string>{"A.h", "B.h"}));
  EXPECT_EQ(row.links[1].name, "maybe");
  EXPECT_TRUE(row.links[1].optional);
  EXPECT_EQ(row.links[2].name, "win");
  EXPECT_EQ(row.links[2].condition, "WIN32");
}

TEST(TableText, RefusesMalformedRows) {
  for (const char* text : {"lonely\n", "a b c(\n", "a b c()\n", "a b @WIN32\n", "a b c@\n"}) {
    EXPECT_THROW(ParseLayerTable(text), std::runtime_error) << text;
  }
  try {
    ParseLayerTable("a b\n\nlonely\n");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("line 3:", 0), 0u) << e.what();
  }
}

TEST(TableText, FolderOfAPathIsTheDeepestRowFolder) {
  const LayerTable table = ParseLayerTable("e engine\ng engine/gl\n");
  EXPECT_EQ(table.FolderOf("engine/Camera.h"), "engine");
  EXPECT_EQ(table.FolderOf("engine/gl/GlBackend.h"), "engine/gl");
  EXPECT_EQ(table.FolderOf("engine/gl/x/Deep.h"), "engine/gl");
  EXPECT_EQ(table.FolderOf("engine/glass/Pane.h"), "engine");
  EXPECT_EQ(table.FolderOf("engines/A.h"), "");
}

}  // namespace
