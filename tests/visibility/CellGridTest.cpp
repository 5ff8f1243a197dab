/*
 * Checks how a grid of cells is derived from axis-aligned panels: floors split the space into
 * layers along Y, and the walls standing in a layer cut it along X and Z. Small room scenes are
 * built from panel lists, and the grid's planes, cell numbers and boxes are compared with values
 * worked out by hand. The last test needs no scene and looks up coordinates in a plain list of
 * cuts.
 */
#include "engine/visibility/CellGrid.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/visibility/TinyRooms.h"

namespace {

using tiny::Floor;
using tiny::Wall;

// Two rooms side by side (x 0 to 20) with a door between them, and over them one room that
// spans both: the wall between the rooms cuts only the lower layer.
std::vector<PanelRecord> TwoStoreys() {
  std::vector<PanelRecord> panels = tiny::RoomsInARow({{4, 6}}).panels;
  // The upper room gets four walls from y 10 to 20 and a ceiling, but no floor of its own: the
  // lower rooms' ceilings at y 10 close it from below.
  const std::vector<PanelRecord> upper = {Wall(0, 0, 0, 10, 10, 10), Wall(20, 0, 20, 10, 10, 10),
                                          Wall(0, 0, 20, 0, 10, 10), Wall(0, 10, 20, 10, 10, 10),
                                          Floor(0, 0, 20, 10, 20)};
  panels.insert(panels.end(), upper.begin(), upper.end());
  return panels;
}

struct LayerExpected {
  std::vector<double> xs, zs;
  // The number of the layer's first cell, which is the count of cells in the layers under it: two
  // lower rooms make the upper layer start at 2.
  std::size_t first;
};

struct GridCase {
  const char* name;
  std::vector<PanelRecord> panels;
  std::vector<double> ys;
  std::vector<LayerExpected> layers;
  std::size_t cells;
};

TEST(CellGridTest, LayersBetweenFloorsAreCutByTheWallsThatStandInThem) {
  const GridCase cases[] = {
      {"one room", tiny::RoomsInARow({}).panels, {0, 10}, {{{0, 10}, {0, 10}, 0}}, 1},
      {"three rooms in a row", tiny::RoomsInARow({{4, 6}, {1, 3}}).panels, {0, 10},
       {{{0, 10, 20, 30}, {0, 10}, 0}}, 3},
      {"two storeys, the lower one parted", TwoStoreys(), {0, 10, 20},
       {{{0, 10, 20}, {0, 10}, 0}, {{0, 20}, {0, 10}, 2}}, 3},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    tiny::Scene scene(c.panels);
    const CellGrid& grid = scene.grid;
    ASSERT_FALSE(grid.Empty());
    EXPECT_EQ(grid.Ys(), c.ys);
    EXPECT_EQ(grid.CellCount(), c.cells);
    ASSERT_EQ(grid.Layers().size(), c.layers.size());
    for (std::size_t l = 0; l < c.layers.size(); ++l) {
      EXPECT_EQ(grid.Layers()[l].xs, c.layers[l].xs) << "layer " << l;
      EXPECT_EQ(grid.Layers()[l].zs, c.layers[l].zs) << "layer " << l;
      EXPECT_EQ(grid.Layers()[l].first, c.layers[l].first) << "layer " << l;
    }
  }
}

TEST(CellGridTest, ACellsIndexAndBoxAreItsPlaceInItsLayer) {
  tiny::Scene scene(TwoStoreys());
  struct Case {
    CellAt at;
    std::size_t index;
    Box3 box;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, {{0, 0, 0}, {10, 10, 10}}},
      {{0, 1, 0}, 1, {{10, 0, 0}, {20, 10, 10}}},
      {{1, 0, 0}, 2, {{0, 10, 0}, {20, 20, 10}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scene.grid.Index(c.at), c.index);
    const Box3 box = scene.grid.BoxOf(c.at);
    EXPECT_EQ(box.lo, c.box.lo) << c.index;
    EXPECT_EQ(box.hi, c.box.hi) << c.index;
  }
}

// The walls give two planes each along X and Z, but the lone floor gives only y = 0, so no layer
// can form, however high the walls reach.
TEST(CellGridTest, NoCellsWhereAnAxisHasFewerThanTwoPlanes) {
  tiny::Scene scene({Floor(0, 0, 10, 10, 0), Wall(0, 0, 10, 0, 0, 10), Wall(0, 0, 0, 10, 0, 10),
                     Wall(10, 0, 10, 10, 0, 10), Wall(0, 10, 10, 10, 0, 10)});  // no ceiling
  EXPECT_TRUE(scene.grid.Empty());
  EXPECT_EQ(scene.grid.CellCount(), 0u);
}

TEST(CellGridTest, CellOfFindsTheCutsAroundACoordinate) {
  const std::vector<double> cuts = {0, 10, 20};
  struct Case {
    double x;
    long cell;
  };
  // A coordinate on a cut belongs to the cell that starts there, so 10 gives 1. Outside the cuts
  // the result is no valid cell: -1 before the first, and 2, the number of cells, from the last
  // cut on.
  const Case cases[] = {{-1, -1}, {0, 0}, {5, 0}, {10, 1}, {19.9, 1}, {20, 2}, {25, 2}};
  for (const Case& c : cases) EXPECT_EQ(CellOf(cuts, c.x), c.cell) << c.x;
}

}  // namespace
