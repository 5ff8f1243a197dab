#include "panel/FloorRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tooltip names the slider's own position, never the floor index "Go" stores (the lobby is
// 1 here and -1 there); only the two ends say what they are.
TEST(SliderFloorName, NamesThePositionInTheSlidersNumbering) {
  const struct {
    int position;
    const char* name;
  } cases[] = {
      {1, "Floor 1 (the lobby)"}, {2, "Floor 2"},     {44, "Floor 44"},
      {137, "Floor 137"},         {138, "Floor 138 (the roof)"},
  };
  for (const auto& c : cases) EXPECT_EQ(SliderFloorName(c.position), c.name) << c.position;
}

}  // namespace
