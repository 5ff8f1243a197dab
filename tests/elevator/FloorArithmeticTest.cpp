/*
 * Pins down the mapping between car heights and floor indexes, where floors lie 25 units apart and
 * index 0 begins at height 25. A table of heights runs through both the whole and the fractional
 * index, then single tests probe the edges of the 16-bit range. The two directions treat those
 * edges differently: height to index clamps, index to height throws RuntimeError.
 */
#include "elevator/FloorArithmetic.h"

#include <gtest/gtest.h>

#include "engine/RuntimeError.h"
#include "tests/support/case_names/CaseName.h"

namespace {

struct HeightCase {
  float height;
  std::int16_t floor;
  float exact;
};

class FloorOfHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(FloorOfHeight, RoundsTowardMinusInfinity) {
  const HeightCase& c = GetParam();
  // The expected values follow height / 25 - 1: 49.9 gives 0.996 and so floor 0, while -0.1 gives
  // -1.004 and so floor -2, where truncation would say -1.
  EXPECT_EQ(FloorIndexOf(c.height), c.floor);
  EXPECT_FLOAT_EQ(FloorIndexExact(c.height), c.exact);
}

INSTANTIATE_TEST_SUITE_P(Heights, FloorOfHeight,
                         testing::Values(HeightCase{0.0f, -1, -1.0f}, HeightCase{12.5f, -1, -0.5f},
                                         HeightCase{25.0f, 0, 0.0f}, HeightCase{49.9f, 0, 0.996f},
                                         HeightCase{50.0f, 1, 1.0f}, HeightCase{74.9f, 1, 1.996f},
                                         HeightCase{75.0f, 2, 2.0f}, HeightCase{75.2f, 2, 2.008f},
                                         HeightCase{3450.0f, 137, 137.0f},
                                         HeightCase{3475.0f, 138, 138.0f},
                                         HeightCase{-0.1f, -2, -1.004f}),
                         [](const testing::TestParamInfo<HeightCase>& info) {
                           return "Height" + NumberName(info.param.height);
                         });

TEST(FloorOfHeight, SaturatesInsteadOfOverflowing) {
  // 819 225 is where the index reaches 32768; a runaway car keeps the last index.
  EXPECT_EQ(FloorIndexOf(819200.0f), 32767);
  EXPECT_EQ(FloorIndexOf(819225.0f), 32767);
  EXPECT_EQ(FloorIndexOf(5.0e7f), 32767);
  EXPECT_EQ(FloorIndexOf(-819175.0f), -32768);
  EXPECT_EQ(FloorIndexOf(-819200.0f), -32768);
  EXPECT_EQ(FloorIndexOf(-5.0e7f), -32768);
  EXPECT_EQ(FloorIndexOf(-819150.0f), -32767);
}

TEST(TargetHeight, IsCheckedSixteenBitArithmetic) {
  EXPECT_EQ(TargetHeight(-1), 0);
  EXPECT_EQ(TargetHeight(0), 25);
  EXPECT_EQ(TargetHeight(138), 3475);
  EXPECT_EQ(TargetHeight(1309), 32750);
  EXPECT_EQ(TargetHeight(-1310), -32725);
  EXPECT_THROW(TargetHeight(1310), RuntimeError);    // the multiplication fits, the sum not
  EXPECT_THROW(TargetHeight(1311), RuntimeError);    // the multiplication overflows
  // -1311 * 25 is -32775, which already overflows, although adding 25 would bring it back to
  // -32750, so the intermediate product is checked too.
  EXPECT_THROW(TargetHeight(-1311), RuntimeError);
  try {
    TargetHeight(32767);
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Overflow", 0), 0u) << e.what();
  }
}

}  // namespace
