// The rule that compares a culled picture with the whole tower drawn, and the pose files that
// feed it.
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/tower/PictureDifference.h"
#include "tests/support/tower/PoseFile.h"

namespace {

// A flat picture: every pixel grey at the same depth.
ViewPicture Flat(int width, int height, float depth) {
  ViewPicture p;
  p.width = width;
  p.height = height;
  p.rgb.assign(std::size_t(width * height * 3), 128);
  p.depth.assign(std::size_t(width * height), depth);
  return p;
}

// Sets depth and colour together: the old depth with a new grey makes a difference of colour only,
// a new depth with grey 128 one of depth only. The pixel must lie inside the picture, as nothing
// checks x and y.
void Set(ViewPicture& p, int x, int y, float depth, std::uint8_t grey) {
  const std::size_t i = std::size_t(y * p.width + x);
  p.depth[i] = depth;
  for (int c = 0; c < 3; ++c) p.rgb[i * 3 + std::size_t(c)] = grey;
}

TEST(PictureDifference, IdenticalPicturesDoNotDiffer) {
  const ViewPicture full = Flat(8, 6, 0.99f);
  const PictureDifference d = ComparePictures(full, full);
  EXPECT_EQ(d.differing, 0);
  EXPECT_EQ(d.farther, 0);
  EXPECT_EQ(d.cluster, 0);
}

TEST(PictureDifference, ASurfaceLostShowsWhatLiesBehindIt) {
  const ViewPicture full = Flat(8, 6, 0.99f);
  ViewPicture culled = full;
  // A diagonal line of three: one group, 8-connected; sky (depth 1) behind one of them.
  Set(culled, 1, 1, 0.995f, 40);
  Set(culled, 2, 2, 0.995f, 40);
  // At depth 1 the value 1 - depth is 0, the far end of the scale the comparison works on.
  Set(culled, 3, 3, 1.0f, 200);
  // And one pixel on its own.
  Set(culled, 6, 0, 0.995f, 40);
  // The order matters: pixels count as farther where the first picture lies behind the second.
  const PictureDifference d = ComparePictures(culled, full);
  EXPECT_EQ(d.differing, 4);
  EXPECT_EQ(d.farther, 4);
  // The pixel at (6, 0) touches none of the diagonal, so it adds to the counts but not to the
  // largest group.
  EXPECT_EQ(d.cluster, 3);
}

TEST(PictureDifference, ColoursOfSurfacesThatTieInDepthAreNotFarther) {
  const ViewPicture full = Flat(8, 6, 0.99f);
  ViewPicture culled = full;
  // Grey 10 against 128 at an unchanged depth: all eight pixels of the row differ, yet none is
  // farther.
  for (int x = 0; x < 8; ++x) Set(culled, x, 3, 0.99f, 10);
  const PictureDifference d = ComparePictures(culled, full);
  EXPECT_EQ(d.differing, 8);
  EXPECT_EQ(d.farther, 0);
}

TEST(PictureDifference, DepthsInterpolatedFromOtherCornersAreNotFarther) {
  // 1 - depth shrinks by a hundredth of a per cent: a cut panel's rounding, nothing lost.
  const ViewPicture full = Flat(8, 6, 0.99f);
  ViewPicture culled = full;
  for (int x = 0; x < 8; ++x) Set(culled, x, 2, 1.0f - 0.01f * 0.9999f, 128);
  // 1 - depth falls from 0.01 to 0.009999, a relative loss of 0.0001, which the tolerance must let
  // pass.
  EXPECT_EQ(ComparePictures(culled, full).farther, 0);
  // A tenth of a per cent and more is a surface lost.
  for (int x = 0; x < 8; ++x) Set(culled, x, 2, 1.0f - 0.01f * 0.998f, 128);
  // The same row now loses 0.002 of its 1 - depth, beyond the tolerance. Its grey is still 128, so
  // depth alone decides.
  const PictureDifference d = ComparePictures(culled, full);
  EXPECT_EQ(d.farther, 8);
  EXPECT_EQ(d.cluster, 8);
}

TEST(PictureDifference, ANearerCulledPixelIsNotFarther) {
  const ViewPicture full = Flat(4, 4, 0.99f);
  ViewPicture culled = full;
  // Depth 0.5 lies in front of 0.99. Only with the arguments swapped would this pixel count as
  // farther.
  Set(culled, 1, 1, 0.5f, 0);
  const PictureDifference d = ComparePictures(culled, full);
  EXPECT_EQ(d.differing, 1);
  EXPECT_EQ(d.farther, 0);
}

TEST(PictureDifference, PicturesOfAnotherSizeAreRefused) {
  // The widths agree and only the heights differ, so a check of the width alone would not pass.
  EXPECT_THROW(ComparePictures(Flat(4, 4, 1), Flat(4, 5, 1)), std::invalid_argument);
}

TEST(LargestCluster, CountsTheBiggestEightConnectedGroup) {
  // 5 x 4:
  //   X . . X X
  //   . X . . X
  //   . . . . .
  //   X X . . .
  const std::vector<std::uint8_t> mask = {1, 0, 0, 1, 1,  //
                                          0, 1, 0, 0, 1,  //
                                          0, 0, 0, 0, 0,  //
                                          1, 1, 0, 0, 0};
  // The three at the top right win; the corner-touching pair at the top left and the pair in the
  // last row have two each, kept apart by the empty row.
  EXPECT_EQ(LargestCluster(mask, 5, 4), 3);
  EXPECT_EQ(LargestCluster(std::vector<std::uint8_t>(20, 0), 5, 4), 0);
  EXPECT_EQ(LargestCluster(std::vector<std::uint8_t>(20, 1), 5, 4), 20);
}

TEST(PoseFile, ReadsSixNumbersALineWithCommentsAndBlankLines) {
  std::istringstream in(
      "# x y z yaw pitch carY\n"
      "\n"
      "0 10 90 0 0 0   # the start\n"
      "-22.5 1000 -0.25 1.5707964 -0.3 1525\n"
      "  1e2 +5 -3 -3.1 0.5 0\n");
  const std::vector<ViewPose> poses = ReadPoses(in);
  ASSERT_EQ(poses.size(), 3u);
  EXPECT_EQ(poses[0].eye.Z, 90.0f);
  EXPECT_EQ(poses[0].line, 3);
  EXPECT_EQ(poses[1].eye.X, -22.5f);
  EXPECT_EQ(poses[1].yaw, 1.5707964f);
  EXPECT_EQ(poses[1].pitch, -0.3f);
  EXPECT_EQ(poses[1].carY, 1525.0f);
  // Exponents, a leading plus and leading blanks are all accepted: 1e2 reads as 100.
  EXPECT_EQ(poses[2].eye.X, 100.0f);
  EXPECT_EQ(poses[2].eye.Y, 5.0f);
  EXPECT_EQ(poses[2].line, 5);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BadPose {
  const char* name;
  const char* text;
};
class PoseFileRefuses : public ::testing::TestWithParam<BadPose> {};
TEST_P(PoseFileRefuses, ALineThatIsNotSixNumbers) {
  std::istringstream in(std::string("0 0 0 0 0 0\n") + GetParam().text + "\n");
  try {
    ReadPoses(in);
    // Reached only if nothing was thrown; an exception of another type passes the catch below and
    // fails the test too.
    FAIL() << "read";
  } catch (const PoseFileError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}
// Besides wrong counts, these cover a value that starts as a number but does not end as one, and
// one that is no finite number.
INSTANTIATE_TEST_SUITE_P(
    Lines, PoseFileRefuses,
    ::testing::Values(BadPose{"five_values", "1 2 3 4 5"}, BadPose{"seven_values", "1 2 3 4 5 6 7"},
                      BadPose{"a_word", "1 2 3 yaw 5 6"}, BadPose{"a_comma", "1,5 2 3 4 5 6"},
                      BadPose{"trailing_text", "1 2 3 4 5 6x"},
                      BadPose{"not_finite", "1 2 3 4 5 inf"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
