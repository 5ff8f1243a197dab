/*
 * Makes small grey pictures from a function of x and y and checks the chain of ever smaller
 * pictures built from each. Level 0 is the picture itself; each further level halves both sides,
 * rounding down but not below one, until 1 x 1. The tests pin the averages, odd and empty sizes,
 * and that copying and moving give equal chains.
 */
#include "engine/gl/Mipmaps.h"

#include <utility>

#include <gtest/gtest.h>

namespace {

// The plain function pointer takes only lambdas without captures. Texels go in row by row, four
// bytes each, with alpha 255.
TextureImage Grey(int w, int h, std::uint8_t (*value)(int x, int y)) {
  TextureImage image{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = value(x, y);
      image.rgba.insert(image.rgba.end(), {v, v, v, 255});
    }
  return image;
}

TEST(Mipmaps, ChainHalvesDownToOnePixelAveragingBlocks) {
  const auto chain = BuildMipmapChain(Grey(4, 2, [](int x, int) { return std::uint8_t(x * 60); }));
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[1].width, 2);
  EXPECT_EQ(chain[1].height, 1);
  EXPECT_EQ(chain[1].rgba[0], 30);   // (0 + 60) / 2
  EXPECT_EQ(chain[1].rgba[4], 150);  // (120 + 180) / 2
  EXPECT_EQ(chain[2].width, 1);
  // (30 + 150) / 2, from the two texels of level 1.
  EXPECT_EQ(chain[2].rgba[0], 90);
  EXPECT_EQ(chain[2].rgba[3], 255);
}

// An odd last column is folded into its neighbour, so that a bright edge is not lost.
TEST(Mipmaps, OddSizesKeepEveryTexel) {
  const auto chain = BuildMipmapChain(Grey(3, 1, [](int x, int) { return std::uint8_t(x == 2 ? 255 : 0); }));
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].width, 1);
  EXPECT_EQ(chain[1].rgba[0], 85);  // (0 + 0 + 255) / 3
  // A picture without texels gives no levels, not one level of 0 x 0.
  EXPECT_TRUE(BuildMipmapChain(TextureImage{}).empty());
}

// The picture handed in by reference stays as it was; the chain is the one a moved picture gets.
TEST(Mipmaps, CopiedAndMovedPicturesGiveTheSameChain) {
  const TextureImage picture = Grey(6, 5, [](int x, int y) { return std::uint8_t(x * 40 + y * 3); });
  const auto copied = BuildMipmapChain(picture);
  EXPECT_EQ(picture.rgba.size(), 6u * 5u * 4u);
  TextureImage movable = picture;
  const auto moved = BuildMipmapChain(std::move(movable));
  ASSERT_EQ(copied.size(), moved.size());
  // 6 x 5, 3 x 2, 1 x 1: the odd five rows halve to two.
  ASSERT_EQ(copied.size(), 3u);
  EXPECT_EQ(copied[0].rgba, picture.rgba);
  for (std::size_t level = 0; level < copied.size(); ++level) {
    EXPECT_EQ(copied[level].width, moved[level].width);
    EXPECT_EQ(copied[level].height, moved[level].height);
    EXPECT_EQ(copied[level].rgba, moved[level].rgba) << "level " << level;
  }
}

}  // namespace
