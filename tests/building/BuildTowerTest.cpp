/*
 * Checks the finished tower by count, order and geometry. Most tests read the panels of
 * BuiltTower() by stage (0 is the lobby, 1 to 5 the sections), by storey (24 panels each) or from
 * the end of the list, so they depend on the order in which the build adds panels. The last two
 * tests call BuildTower on engines of their own to see it fail.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "building/Textures.h"
#include "engine/RuntimeError.h"
#include "tests/support/headless_tower/TowerFixture.h"

namespace {

using Kind = PanelRecord::Kind;

TEST(TowerCounts, EachGroupHoldsItsShare) {
  // The shares follow from 136 storeys: Room has 136 * 10 + 6 in the lobby = 1366, External 136 *
  // 4 + 4 in the lobby + 8 setback strips = 556, Shafts 136 * 10 + 26 in the lobby + 3 at the end
  // = 1389. With the car's 5 that makes 3316.
  const std::map<std::string, std::size_t> expected{
      {"Mesh", 0}, {"External", 556}, {"Room", 1366}, {"Shafts", 1389}, {"Elevator1", 5}};
  const auto& groups = BuiltTower().GetScene().Groups();
  ASSERT_EQ(groups.size(), 5u);
  for (const auto& group : groups) EXPECT_EQ(group->Panels().size(), expected.at(group->Name()));
  EXPECT_EQ(BuiltTower().Panels().size(), 3316u);
}

TEST(TowerCounts, EachTextureCoversItsPanels) {
  std::map<std::string, std::size_t> counts;
  for (const auto& p : BuiltTower().Panels()) ++counts[p.texture];
  // In the order of kTextureTable, so a change to the table's order or length needs the same
  // change here. The ten counts add up to the 3316 panels.
  const std::size_t expected[] = {37, 4, 544, 680, 685, 1, 1, 3, 1, 1360};
  // Equal sizes, together with the nonzero counts below, show that every texture in the table is
  // used and that no panel has a name from outside it.
  ASSERT_EQ(counts.size(), kTextureTable.size());
  for (std::size_t i = 0; i < kTextureTable.size(); ++i)
    EXPECT_EQ(counts[std::string(kTextureTable[i].name)], expected[i]) << kTextureTable[i].name;
}

TEST(TowerCounts, StagesSplitIntoStoreysAndRoofs) {
  const Tower& tower = BuiltTower();
  ASSERT_EQ(tower.Lines().size(), 6u);
  // Storeys per section; the first four stages end with two setback strips, the last with
  // the hoistway walls, the roof and the car.
  const std::size_t storeys[] = {38, 40, 38, 17, 3};
  for (std::size_t s = 0; s < 5; ++s) {
    const auto stage = tower.Stage(s + 1);
    // The last section's 8 are 3 panels for hoistway and roof and 5 for the car. Section 0 thus
    // has 38 * 24 + 2 = 914 panels, section 4 has 3 * 24 + 8 = 80.
    const std::size_t extra = s < 4 ? 2 : 8;
    ASSERT_EQ(stage.size(), storeys[s] * 24 + extra) << "section " << s;
    std::map<std::string, int> perGroup;
    // Stops before the extra panels at the stage's end, which would upset the 10 + 4 + 10 split of
    // each storey.
    for (std::size_t i = 0; i < storeys[s] * 24; ++i) ++perGroup[stage[i].group];
    EXPECT_EQ(perGroup["Room"], int(storeys[s]) * 10);
    EXPECT_EQ(perGroup["External"], int(storeys[s]) * 4);
    EXPECT_EQ(perGroup["Shafts"], int(storeys[s]) * 10);
  }
  const auto lobby = tower.Stage(0);
  std::map<std::string, int> perGroup;
  for (const auto& p : lobby) ++perGroup[p.group];
  EXPECT_EQ(lobby.size(), 36u);
  EXPECT_EQ(perGroup["Room"], 6);
  EXPECT_EQ(perGroup["External"], 4);
  EXPECT_EQ(perGroup["Shafts"], 26);
  // The build leaves the storey index one past the last storey.
  EXPECT_EQ(tower.StoreyIndex(), 138);
}

TEST(ProgressLines, EachPrecedesTheFirstPanelOfItsStage) {
  const Tower& tower = BuiltTower();
  const char* texts[] = {"Processing Main Floor...", "Processing Floors 2 to 39...",
                         "Processing Floors 40 to 79", "Processing Floors 80 to 117",
                         "Processing Floors 118 to 134", "Processing Floors 135 to 137"};
  // Running sums of the stage sizes: 36 for the lobby, then 38 * 24 + 2 = 914, 40 * 24 + 2 = 962,
  // 914 again and 17 * 24 + 2 = 410. A storey added to one section moves every later entry.
  const std::size_t before[] = {0, 36, 36 + 914, 36 + 914 + 962, 36 + 914 + 962 + 914,
                                36 + 914 + 962 + 914 + 410};
  ASSERT_EQ(tower.Lines().size(), 6u);  // nothing after the last section's line
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(tower.Lines()[i].text, texts[i]);
    EXPECT_EQ(tower.Lines()[i].panelsBefore, before[i]) << texts[i];
  }
  // Each section's line comes right before its first storey's slab.
  static constexpr int firsts[] = {2, 40, 80, 118, 135};
  for (std::size_t s = 0; s < 5; ++s) {
    const ReceivedPanel& first = tower.Panels()[before[s + 1]];
    EXPECT_EQ(first.texture, "Granite");
    // Storey n has its slab at 25 * n + 25, so storey 2 lies at 75 and storey 135 at 3400.
    EXPECT_EQ(first.record.altitude, float(25 * firsts[s] + 25));
  }
}

// The altitudes of one storey: slab, ceiling, walls and door header.
struct StoreyAltitudes {
  int n;
  // The ceiling lies 24.5 above the slab, the walls stand on the slab, and the header starts 19.5
  // above it. For storey 2 that is 75, 99.5, 75 and 94.5.
  float slab, ceiling, wallBase, headerBase;
};

void PrintTo(const StoreyAltitudes& a, std::ostream* os) { *os << "storey " << a.n; }

class StoreyAltitudeRule : public testing::TestWithParam<StoreyAltitudes> {};

TEST_P(StoreyAltitudeRule, FollowsTheStoreyIndex) {
  const StoreyAltitudes& a = GetParam();
  const auto storey = BuiltTower().Storey(a.n);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(storey[i].record.altitude, a.slab) << i;
  for (int i = 5; i < 10; ++i) EXPECT_EQ(storey[i].record.altitude, a.ceiling) << i;
  for (int i = 10; i < 24; ++i) {
    const PanelRecord& w = storey[i].record;
    ASSERT_EQ(w.kind, Kind::Wall);
    // Panel 17 is the door header. Its 5.5 on top of the 19.5 below it end level with the 25 high
    // walls.
    if (i == 17) {
      EXPECT_EQ(w.altitude, a.headerBase);
      EXPECT_EQ(w.height, 5.5f);
    } else {
      EXPECT_EQ(w.altitude, a.wallBase) << i;
      EXPECT_EQ(w.height, 25.0f) << i;
    }
  }
}

// Both ends of the first section, the first storey of the second and the last storey of all: a
// break in the rule at a section change shows between 39 and 40. The values are multiples of 0.5,
// which a float holds exactly.
INSTANTIATE_TEST_SUITE_P(Storeys, StoreyAltitudeRule,
                         testing::Values(StoreyAltitudes{2, 75, 99.5f, 75, 94.5f},
                                         StoreyAltitudes{39, 1000, 1024.5f, 1000, 1019.5f},
                                         StoreyAltitudes{40, 1025, 1049.5f, 1025, 1044.5f},
                                         StoreyAltitudes{137, 3450, 3474.5f, 3450, 3469.5f}),
                         [](const testing::TestParamInfo<StoreyAltitudes>& info) {
                           return "Storey" + std::to_string(info.param.n);
                         });

TEST(RoofAltitudes, LobbySetbacksTopAndHoistway) {
  const Tower& tower = BuiltTower();
  const auto lobby = tower.Stage(0);
  for (int i = 31; i < 36; ++i) EXPECT_EQ(lobby[i].record.altitude, 74.5f);
  // Each setback lies level with the first slab of the next section: storeys 40, 80, 118 and 135
  // give 1025, 2025, 2975 and 3400 by 25 * n + 25.
  const float setbacks[] = {1025, 2025, 2975, 3400};
  for (std::size_t s = 0; s < 4; ++s) {
    const auto stage = tower.Stage(s + 1);
    for (std::size_t i = stage.size() - 2; i < stage.size(); ++i) {
      EXPECT_EQ(stage[i].record.kind, Kind::Floor);
      EXPECT_EQ(stage[i].record.altitude, setbacks[s]);
    }
  }
  const auto last = tower.Stage(5);
  // The last 8 panels: 0 to 2 are the hoistway walls and the roof, 3 to 7 the car. The roof's 3475
  // is one storey height above storey 137's slab at 3450.
  const auto tail = last.end() - 8;
  EXPECT_EQ(tail[0].record.altitude, 1.0f);
  EXPECT_EQ(tail[0].record.height, 3475.0f);
  EXPECT_EQ(tail[1].record.altitude, 1.0f);
  EXPECT_EQ(tail[2].record.kind, Kind::Floor);
  EXPECT_EQ(tail[2].record.altitude, 3475.0f);
  EXPECT_EQ(tail[2].group, "Shafts");
}

// Panels where the sections differ from one another, by storey and place in the template.
struct TemplateCase {
  const char* what;
  int n;
  // Place among the storey's 24 panels: 0 to 4 are the slab, 5 to 9 the ceiling, 10 to 23 the
  // walls.
  int index;
  float x1, z1, x2, z2, tileU, tileV;
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.what; }

class SectionDifferences : public testing::TestWithParam<TemplateCase> {};

TEST_P(SectionDifferences, PanelHasItsSectionsGeometry) {
  const TemplateCase& c = GetParam();
  // A copy: Storey() returns a temporary.
  const PanelRecord p = BuiltTower().Storey(c.n)[std::size_t(c.index)].record;
  // Compared without tolerance, so a table entry must convert to the very float that the build
  // passes on.
  EXPECT_EQ(p.x1, c.x1);
  EXPECT_EQ(p.z1, c.z1);
  EXPECT_EQ(p.x2, c.x2);
  EXPECT_EQ(p.z2, c.z2);
  EXPECT_EQ(p.tileU, c.tileU);
  EXPECT_EQ(p.tileV, c.tileV);
}

// The letters stand for the sections in building order: A is storeys 2 to 39, B 40 to 79, C 80 to
// 117, D 118 to 134 and E 135 to 137. Cases at both ends of a section show that its geometry holds
// throughout.
INSTANTIATE_TEST_SUITE_P(
    Sections, SectionDifferences,
    testing::Values(
        TemplateCase{"A facade, 9 repeats", 2, 11, 150, -93.75f, 150, 93.75f, 9, 1},
        TemplateCase{"B +Z band at 30.83", 40, 1, -115, 30.83f, 115, 93.75f, 10, 3},
        TemplateCase{"B core +Z wall at 30.83", 79, 18, -12.5f, 30.83f, -32.5f, 30.83f, 1, 2},
        TemplateCase{"C +Z band from 9", 80, 1, -90, 9, 90, 93.75f, 10, 3},
        TemplateCase{"C ceiling wing to 9", 117, 7, -90, -46.25f, -32.5f, 9, 3, 3},
        TemplateCase{"C inner wall to 15.41", 80, 16, -12.5f, -16, -12.5f, 15.41f, 3, 2},
        TemplateCase{"C +X core +Z wall at 15.41", 117, 22, 12.5f, 15.41f, 32.5f, 15.41f, 1, 2},
        TemplateCase{"D +Z band from 0", 118, 1, -65, 0, 65, 93.75f, 10, 3},
        TemplateCase{"D facade, 4 repeats", 134, 13, -65, 93.75f, -65, -93.75f, 4, 1},
        TemplateCase{"E 0.58-long inner wall", 135, 16, -12.5f, -16, -12.5f, -15.42f, 3, 2},
        TemplateCase{"E -Z band", 137, 0, -50, -93.75f, 50, -46.25f, 8, 3.8f},
        TemplateCase{"E +Z band", 137, 1, -50, -15.42f, 50, 93.75f, 8, 8.6f},
        TemplateCase{"E wing", 136, 3, 32.5f, -46.25f, 50, -15.42f, 1.4f, 2.4f},
        TemplateCase{"E centre strip", 135, 9, -12.5f, -46.25f, 12.5f, -15.42f, 2, 2.4f},
        TemplateCase{"E door header", 135, 17, -12.5f, -30, -12.5f, -16, 0.8f, 0.44f}),
    [](const testing::TestParamInfo<TemplateCase>& info) {
      // The description in letters, digits and "_": a sign that starts a word ("+Z") spelt
      // out, so that "+Z band" and "-Z band" stay apart; each run of other marks one "_".
      std::string name;
      // "B +Z band at 30.83" becomes "B_plusZ_band_at_30_83", and "E 0.58-long inner wall" becomes
      // "E_0_58_long_inner_wall", its hyphen being inside a word. Names must differ, as googletest
      // refuses duplicates.
      const std::string what = info.param.what;
      for (std::size_t i = 0; i < what.size(); ++i) {
        const char c = what[i];
        const bool wordStart = i == 0 || what[i - 1] == ' ';
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        if (std::isalnum(static_cast<unsigned char>(c))) {
          name += c;
        } else if (wordStart && (c == '+' || c == '-')) {
          name += c == '+' ? "plus" : "minus";
        } else if (!name.empty() && name.back() != '_') {
          name += '_';
        }
      }
      return name;
    });

TEST(SetbackRoofs, StripsSpanFromTheOldFacadeToTheNewOne) {
  // Each inner edge is the next section's outer edge: the first strip runs from 150 to 115, the
  // second from 115 to 90.
  const float outer[] = {150, 115, 90, 65}, inner[] = {115, 90, 65, 50};
  for (std::size_t s = 0; s < 4; ++s) {
    const auto stage = BuiltTower().Stage(s + 1);
    const PanelRecord& minusX = stage[stage.size() - 2].record;
    const PanelRecord& plusX = stage[stage.size() - 1].record;
    EXPECT_EQ(stage.back().group, "External");
    EXPECT_EQ(stage.back().texture, "BrickTexture");
    EXPECT_EQ(minusX.x1, -outer[s]);
    EXPECT_EQ(minusX.x2, -inner[s]);
    // The +X strip mirrors the -X one, so its first corner lies beyond its second.
    EXPECT_EQ(plusX.x1, outer[s]);
    EXPECT_EQ(plusX.x2, inner[s]);
    EXPECT_GT(plusX.x1, plusX.x2);
    for (const PanelRecord* p : {&minusX, &plusX}) {
      EXPECT_EQ(p->z1, -93.75f);
      EXPECT_EQ(p->z2, 93.75f);
      EXPECT_EQ(p->tileU, 10.0f);
      EXPECT_EQ(p->tileV, 10.0f);
    }
  }
}

TEST(CarPanels, OnlyTheCarIsInElevator1) {
  const auto& panels = BuiltTower().Panels();
  // Looks only at the last five panels; that the group holds no others follows from its count of 5
  // in EachGroupHoldsItsShare.
  const auto car = std::vector<ReceivedPanel>(panels.end() - 5, panels.end());
  const char* textures[] = {"Wood2", "Elev1", "Wood1", "Wood1", "Wood1"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(car[i].group, "Elevator1");
    EXPECT_EQ(car[i].texture, textures[i]);
  }
  EXPECT_EQ(car[0].record.altitude, 0.1f);
  EXPECT_EQ(car[1].record.altitude, 19.5f);
  // The walls reach from 0.1 to 19.6, just past the ceiling at 19.5.
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(car[i].record.altitude, 0.1f);
    EXPECT_EQ(car[i].record.height, 19.5f);
  }
}

// Loads every texture but one, so the build meets a name that the engine does not know.
TEST(BuildFailures, UnknownTextureIsARuntimeErrorAtItsFirstPanel) {
  // Locals are destroyed in reverse order, so the backend outlives the engine, and the engine
  // outlives the scene and the factory built on it.
  HeadlessBackend backend;
  Engine engine(backend);
  Scene scene(engine);
  TextureFactory factory(engine);
  const MeshGroups groups = CreateMeshGroups(scene);
  for (const TextureFile& t : kTextureTable)
    if (t.name != "Wood1") factory.LoadTexture(std::string(t.file), std::string(t.name), -1, -1, 0, -1, -1);
  std::int16_t n = 0;
  try {
    BuildTower(groups, engine.Globals(), n, [](const std::string&) {});
    FAIL() << "the build went through without Wood1";
  } catch (const RuntimeError& e) {
    // The quotes are part of the search, so the message must give the name in quotes and in full.
    EXPECT_NE(std::string(e.what()).find("\"Wood1\""), std::string::npos) << e.what();
  }
  // Looked up panel by panel: the car's floor and ceiling went in before the first wall.
  EXPECT_EQ(groups.Elevator1->Panels().size(), 2u);
}

TEST(BuildFailures, GroupsNotCreatedAreARuntimeError) {
  HeadlessBackend backend;
  Engine engine(backend);
  std::int16_t n = 0;
  EXPECT_THROW(BuildTower(MeshGroups{}, engine.Globals(), n, [](const std::string&) {}),
               RuntimeError);
}

}  // namespace
